/*
 * Draws scenes through vertex arrays and compares the pictures with the same vertices sent one by
 * one between glBegin and glEnd. referencePicture makes the expected image, pointArraysAt or
 * glInterleavedArrays gives GL the address of the vertices, and pictureOf clears, draws and
 * presents. GL keeps the address and not the data, so the vectors must outlive the draws. Where no
 * reference is drawn, the tests look at single pixels, count them or query the client state, as
 * for edge flags, texture units, meshes and the client attribute stack.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

/// Laid out as GL_T2F_C3F_V3F. A renderer may round byte colours differently when they come from
/// an array.
struct Vertex {
    // glInterleavedArrays with a stride of 0 relies on this order without padding: eight floats,
    // with the colour at byte 8 and the position at byte 20 of 32.
    GLfloat texCoord[2];
    GLfloat color[3];
    GLfloat position[3];
};

Vertex vertexAt(float x, float y, Rgb color) {
    const auto level = [](uint8_t channel) { return static_cast<float>(channel) / 255; };
    return {{x / 64, y / 64}, {level(color.red), level(color.green), level(color.blue)}, {x, y, 0}};
}

Rgb colorOf(int number) {
    // Bit 64 is set in each channel, so no colour is black and a vertex can be told from the
    // background. Number 1 gives 101, 101 and 173 | 64 = 237; of larger products the low eight
    // bits are kept.
    const auto channel = [number](int step) { return static_cast<uint8_t>(number * step | 64); };
    return {channel(37), channel(101), channel(173)};
}

/// Overlapping triangles around the middle of the window, so that their order shows.
std::vector<Vertex> pinwheel() {
    std::vector<Vertex> vertices;
    for (int blade = 0; blade < 12; ++blade) {
        for (const auto& [turn, radius] : {std::pair{0.0F, 10.0F}, {0.2F, 120.0F}, {1.7F, 90.0F}}) {
            // A turn of 1 is a twelfth of the circle. Each blade reaches to 1.7, past the start of
            // the next, and so overlaps it. The 12 blades make 36 vertices, a number that some
            // draws below write out.
            const float angle = (static_cast<float>(blade) + turn) * std::numbers::pi_v<float> / 6;
            vertices.push_back(vertexAt(128 + radius * std::cos(angle),
                                        128 + radius * std::sin(angle),
                                        colorOf(static_cast<int>(vertices.size()))));
        }
    }
    return vertices;
}

void drawImmediately(GLenum mode, const std::vector<Vertex>& vertices) {
    glBegin(mode);
    for (const Vertex& vertex : vertices) {
        glTexCoord2fv(vertex.texCoord);
        glColor3fv(vertex.color);
        // glVertex sends the vertex with the current coordinates and colour, so it must come last.
        glVertex3fv(vertex.position);
    }
    glEnd();
}

// GL reads the vertices through these pointers when it draws, so the vector must not be empty, and
// must neither move its contents nor end while the arrays are in use.
void pointArraysAt(const std::vector<Vertex>& vertices) {
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), vertices[0].texCoord);
    glColorPointer(3, GL_FLOAT, sizeof(Vertex), vertices[0].color);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices[0].position);
    for (const GLenum array : {GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_VERTEX_ARRAY}) {
        glEnableClientState(array);
    }
}

/// Modulates the active unit with two by two texels, of which two are `color` and two white.
void enableCheckers(Rgb color) {
    const Rgb texels[] = {color, kWhite, kWhite, color};
    // A row of two texels takes 6 bytes; with an alignment of 4, GL would look for the second row
    // at byte 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would not be
    // applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
}

GLint integer(GLenum pname) {
    GLint value = -1;
    glGetIntegerv(pname, &value);
    return value;
}

class VertexArrays : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
    }

    Image pictureOf(const std::function<void()>& draw) {
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        return present();
    }

    /// The picture that the others are compared with, which must not be empty.
    Image referencePicture(GLenum mode, const std::vector<Vertex>& vertices) {
        Image picture = pictureOf([&] { drawImmediately(mode, vertices); });
        // More than 500 pixels must have been drawn, or equal pictures would prove little.
        EXPECT_LT(picture.count(kBlack), kSize * kSize - 500);
        return picture;
    }
};

TEST_F(VertexArrays, EveryWayOfDrawingASceneGivesTheSamePixels) {
    enableCheckers({128, 128, 128});
    const std::vector<Vertex> scene = pinwheel();
    const auto count = static_cast<GLsizei>(scene.size());
    const Image expected = referencePicture(GL_TRIANGLES, scene);

    pointArraysAt(scene);
    EXPECT_EQ(pictureOf([&] { glDrawArrays(GL_TRIANGLES, 0, count); }), expected);

    // Split at a multiple of three, into 9 and 27 vertices, so that no triangle is torn apart.
    const GLint firsts[] = {0, 9};
    const GLsizei counts[] = {9, count - 9};
    EXPECT_EQ(pictureOf([&] { glMultiDrawArraysEXT(GL_TRIANGLES, firsts, counts, 2); }), expected);

    const std::vector<Vertex> reversed(scene.rbegin(), scene.rend());
    std::vector<GLushort> indices(count);
    // Vertices and indices are both reversed and cancel out: the first index is 35, and
    // reversed[35] is scene[0].
    std::iota(indices.rbegin(), indices.rend(), 0);
    glInterleavedArrays(GL_T2F_C3F_V3F, 0, reversed.data());
    const auto drawElements = [&] {
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices.data());
    };
    EXPECT_EQ(pictureOf(drawElements), expected);

    glInterleavedArrays(GL_T2F_C3F_V3F, 0, scene.data());
    EXPECT_EQ(pictureOf([&] { glDrawArrays(GL_TRIANGLES, 0, count); }), expected);
}

TEST_F(VertexArrays, AListAndAnElementTakeTheirValuesAtTheCall) {
    std::vector<Vertex> scene = pinwheel();
    const Image expected = referencePicture(GL_TRIANGLES, scene);
    pointArraysAt(scene);

    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.size()));
    glEndList();

    const auto drawAndOverwrite = [&] {
        glBegin(GL_TRIANGLES);
        for (GLint i = 0; Vertex & vertex : scene) {
            glArrayElement(i++);
            // Cleared as soon as it has been passed, so a late read would find zeros. Afterwards
            // the whole scene is zeros and only the list still has the vertices, so it must be
            // compiled before this and called after.
            vertex = {};
        }
        glEnd();
    };
    EXPECT_EQ(pictureOf(drawAndOverwrite), expected);
    EXPECT_EQ(pictureOf([&] { glCallList(list); }), expected);
}

TEST_F(VertexArrays, ArraysSetBeforeAListIsCalledStillDrawAfterIt) {
    const std::vector<Vertex> scene = pinwheel();
    const Image expected = referencePicture(GL_TRIANGLES, scene);
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();

    pointArraysAt(scene);
    glCallList(list);
    EXPECT_EQ(pictureOf([&] { glDrawArrays(GL_TRIANGLES, 0, 36); }), expected);

    // A draw leaves the arrays as the application set them.
    void* pointer = nullptr;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, scene[0].color);
}

TEST_F(VertexArrays, ArraysOfUnusualTypesAndEdgeFlagsReachTheRenderer) {
    const GLdouble corners[] = {20, 20, 200, 20, 200, 200, 20, 200};
    const GLshort colors[4][3] = {{0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0}};
    // The flag of a vertex rules the edge to the next one: the edges at y = 20 and y = 200 are
    // drawn, those at x = 200 and x = 20 are not.
    const GLboolean flags[] = {GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE};
    const GLbyte normals[4][3] = {};
    const GLubyte colorIndices[4] = {};
    glVertexPointer(2, GL_DOUBLE, 0, corners);
    glColorPointer(3, GL_SHORT, 0, colors);
    glEdgeFlagPointer(0, flags);
    glNormalPointer(GL_BYTE, 0, normals);
    glIndexPointer(GL_UNSIGNED_BYTE, 0, colorIndices);
    for (const GLenum array :
         {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_EDGE_FLAG_ARRAY, GL_NORMAL_ARRAY, GL_INDEX_ARRAY}) {
        glEnableClientState(array);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Moves the lines from the borders between pixels to the pixel centres, so that they land on
    // the pixels looked at below.
    glTranslatef(0.5F, 0.5F, 0);

    const Image picture = pictureOf([] { glDrawArrays(GL_QUADS, 0, 4); });
    EXPECT_EQ(picture.at(100, 20), kGreen);
    EXPECT_EQ(picture.at(200, 100), kBlack);
    EXPECT_EQ(picture.at(100, 200), kGreen);
    EXPECT_EQ(picture.at(20, 100), kBlack);
}

TEST_F(VertexArrays, EachTextureUnitGetsItsOwnCoordinates) {
    const GLfloat corners[] = {0, 0, 256, 0, 256, 256, 0, 256};
    const GLfloat alongX[] = {0, 0.25F, 1, 0.25F, 1, 0.25F, 0, 0.25F};
    const GLfloat alongY[] = {0.25F, 0, 0.25F, 0, 0.25F, 1, 0.25F, 1};
    const auto setUnit = [](GLenum unit, Rgb color, const GLfloat* coordinates) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        enableCheckers(color);
        glClientActiveTexture(unit);
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    };
    // Unit 0 comes last and so stays the client active one, whose coordinate array is disabled
    // further down.
    setUnit(GL_TEXTURE1, {0, 255, 255}, alongY);
    setUnit(GL_TEXTURE0, kYellow, alongX);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glEnableClientState(GL_VERTEX_ARRAY);

    const Image both = pictureOf([] { glDrawArrays(GL_QUADS, 0, 4); });
    // Unit 0 is yellow for x below 128 and white beyond; unit 1 is cyan and white likewise along
    // y. Modulated, yellow and cyan leave green at (64, 64), and yellow and white leave yellow at
    // (64, 192).
    EXPECT_EQ(both.at(64, 64), kGreen);
    EXPECT_EQ(both.at(64, 192), kYellow);
    EXPECT_EQ(both.at(192, 192), kWhite);

    // What is left forms GL_T2F_V3F, on a unit that is not the client active one.
    const GLfloat corners3[] = {0, 0, 0, 256, 0, 0, 256, 256, 0, 0, 256, 0};
    glVertexPointer(3, GL_FLOAT, 0, corners3);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Stands in for the array of unit 0 with one coordinate in a yellow texel, so that unit is
    // yellow everywhere and only unit 1 still varies.
    glTexCoord2f(0.25F, 0.25F);
    const Image second = pictureOf([] { glDrawArrays(GL_QUADS, 0, 4); });
    EXPECT_EQ(second.at(192, 64), kGreen);
    EXPECT_EQ(second.at(192, 192), kYellow);
    EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(VertexArrays, DrawsLongerThanAnyBufferLoseNothing) {
    // Every pixel is a point of its own colour.
    std::vector<Vertex> points;
    for (int i = 0; i < kSize * kSize; ++i) {
        const auto [y, x] = std::div(i, kSize);
        points.push_back(
            vertexAt(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F, colorOf(i + y)));
    }
    const Image expected = referencePicture(GL_POINTS, points);
    // colorOf gives no black, so a black pixel would be a point that was lost.
    ASSERT_EQ(expected.count(kBlack), 0);

    std::vector<GLuint> indices(points.size());
    // The points are drawn in reverse order, which changes nothing in the picture, as no two share
    // a pixel.
    std::iota(indices.rbegin(), indices.rend(), 0);
    const auto drawElements = [&] {
        glDrawElements(GL_POINTS, kSize * kSize, GL_UNSIGNED_INT, indices.data());
    };
    pointArraysAt(points);
    EXPECT_EQ(pictureOf([] { glDrawArrays(GL_POINTS, 0, kSize * kSize); }), expected);
    EXPECT_EQ(pictureOf(drawElements), expected);
}

TEST_F(VertexArrays, AMeshCoversItsGridAndNeedsAWidth) {
    // The last row is not part of the mesh.
    std::vector<Vertex> grid;
    for (const float y : {10.0F, 60.0F, 110.0F, 250.0F}) {
        for (const float x : {10.0F, 110.0F, 210.0F}) grid.push_back(vertexAt(x, y, kRed));
    }
    pointArraysAt(grid);
    for (const GLenum mode : {GL_QUAD_MESH_QOR, GL_TRIANGLE_MESH_QOR}) {
        // Nine vertices in rows of three span x from 10 to 210 and y from 10 to 110, which is 200
        // * 100 pixels. The row at 250 would enlarge that.
        EXPECT_EQ(pictureOf([&] { glDrawMeshArraysQOR(mode, 0, 9, 3); }).count(kRed), 200 * 100);
    }
    glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, 9, 0);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
}

TEST_F(VertexArrays, PoppedArraysDrawAgain) {
    const std::vector<Vertex> scene = pinwheel();
    const Image expected = referencePicture(GL_TRIANGLES, scene);
    pointArraysAt(scene);

    const std::vector<GLfloat> others(scene.size() * 2);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glClientActiveTexture(GL_TEXTURE1);
    glInterleavedArrays(GL_V2F, 0, others.data());
    // Pixel store modes are not part of GL_CLIENT_VERTEX_ARRAY_BIT, so the 2 outlives the pop,
    // while the arrays and the client active unit return.
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glPopClientAttrib();

    EXPECT_EQ(pictureOf([] { glDrawArrays(GL_TRIANGLES, 0, 36); }), expected);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 2);
}

TEST_F(VertexArrays, TheClientAttributeStackRestoresOnlyWhatItSavedAndHasTwoEnds) {
    const GLint limit = integer(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH);
    ASSERT_GE(limit, 16);
    for (GLint level = 0; level < limit; ++level) {
        // Each level saves its own number, so the pops must count down: with a limit of 16, from
        // 15 to 0.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, level);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    }
    // One push too many must raise the error and leave the depth as it was, or the pops below
    // would be out of step.
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    EXPECT_EQ(glGetError(), GL_STACK_OVERFLOW);
    EXPECT_EQ(integer(GL_CLIENT_ATTRIB_STACK_DEPTH), limit);

    // Enabled after pushes that saved the pixel store modes alone, so the pops must not touch it.
    glEnableClientState(GL_NORMAL_ARRAY);
    for (GLint level = limit - 1; level >= 0; --level) {
        glPopClientAttrib();
        EXPECT_EQ(integer(GL_UNPACK_ROW_LENGTH), level);
    }
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    glPopClientAttrib();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
}

}  // namespace
}  // namespace qor::test
