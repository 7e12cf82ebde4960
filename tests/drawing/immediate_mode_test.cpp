// Primitives, the many forms of a vertex, and the transformations.

#include <functional>

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

class ImmediateModeTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
    }

    // The matrix is saved around `draw`, which may load or multiply as it likes. Other state, such
    // as the current colour, carries over into the next picture.
    Image pictureOf(const std::function<void()>& draw) const {
        glClear(GL_COLOR_BUFFER_BIT);
        glPushMatrix();
        draw();
        glPopMatrix();
        return present();
    }

    /// A wide rectangle, whose corners `corner` gives to GL.
    Image quadThrough(const std::function<void(GLshort, GLshort)>& corner) const {
        return pictureOf([&] {
            glBegin(GL_QUADS);
            corner(10, 20);
            corner(250, 20);
            corner(250, 70);
            corner(10, 70);
            glEnd();
        });
    }
};

TEST_F(ImmediateModeTest, EveryFormOfVertexAndColorDrawsTheSame) {
    const Image expected = pictureOf([] {
        glColor3f(1, 1, 0);
        glRecti(10, 20, 250, 70);
    });
    // Checks the reference itself, (250 - 10) * (70 - 20) pixels, as the forms below are only
    // compared with it.
    ASSERT_EQ(expected.count(kYellow), 240 * 50);

    // These forms all mean yellow and the same corner. The largest value of an integer type stands
    // for 1, and the signed -128 is clamped to 0. A w of 2 halves the doubled x and y again.
    const std::function<void(GLshort, GLshort)> forms[] = {
        [](GLshort x, GLshort y) { glColor3ub(255, 255, 0), glVertex2s(x, y); },
        [](GLshort x, GLshort y) { glColor3b(127, 127, -128), glVertex3s(x, y, 0); },
        [](GLshort x, GLshort y) { glColor3us(0xFFFF, 0xFFFF, 0), glVertex3i(x, y, 0); },
        [](GLshort x, GLshort y) { glColor4ui(~0U, ~0U, 0, ~0U), glVertex4i(2 * x, 2 * y, 0, 2); },
        [](GLshort x, GLshort y) {
            // Colour first, then the vertex at values + 4, whose w of 0.5 turns 0.5 * x back into
            // x.
            const GLdouble values[] = {1, 1, 0, 1, 0.5 * x, 0.5 * y, 0, 0.5};
            glColor4dv(values), glVertex4dv(values + 4);
        },
        [](GLshort x, GLshort y) { glColor4ubVertex2fQOR(255, 255, 0, 255, x, y); },
        [](GLshort x, GLshort y) { glTexCoord2fColor3fVertex3fQOR(0, 0, 1, 1, 0, x, y, 0); },
    };
    for (const auto& form : forms) {
        // Blue, so that a form which fails to set its colour can't pass with the yellow left by
        // the one before.
        glColor3f(0, 0, 1);
        EXPECT_EQ(quadThrough(form), expected) << "form " << &form - forms;
    }
}

TEST_F(ImmediateModeTest, EachPrimitiveJoinsItsVerticesInItsOwnWay) {
    // A square's corners, counter-clockwise, and which of these places each mode then covers.
    constexpr GLfloat kCorners[][2] = {{20.5, 20.5}, {240.5, 20.5}, {240.5, 240.5}, {20.5, 240.5}};
    // Three places on the bottom, right and left edges, then three inside, near the bottom, top
    // and left. A mark in `coverage` belongs to the place of the same index: x is covered, a dot
    // is not, and a question mark isn't checked. GL_TRIANGLES uses only the first three corners,
    // the half below the diagonal, so it covers (130, 60) but neither (130, 200) nor (60, 130).
    constexpr int kPlaces[][2] = {{130, 20}, {240, 130}, {20, 130},
                                  {130, 60}, {130, 200}, {60, 130}};
    const std::pair<GLenum, const char*> cases[] = {
        {GL_POINTS, "......"},       {GL_LINES, "x....."},     {GL_LINE_STRIP, "xx...."},
        {GL_LINE_LOOP, "xxx..."},    {GL_TRIANGLES, "???x.."}, {GL_TRIANGLE_STRIP, "???xx."},
        {GL_TRIANGLE_FAN, "???xxx"}, {GL_QUADS, "???xxx"},     {GL_POLYGON, "???xxx"},
    };
    for (const auto& [mode, coverage] : cases) {
        const Image image = pictureOf([&, mode = mode] {
            glBegin(mode);
            for (const GLfloat* corner : kCorners) glVertex2fv(corner);
            glEnd();
        });
        // GL_POINTS has no place marked x, so this is what shows that its four points were drawn.
        EXPECT_GE(image.count(kWhite), 4) << "mode " << mode;
        for (const char* mark = coverage; const auto& [x, y] : kPlaces) {
            if (*mark != '?') {
                EXPECT_EQ(image.at(x, y) == kWhite, *mark == 'x') << mode << ": " << x << "," << y;
            }
            ++mark;
        }
    }
}

TEST_F(ImmediateModeTest, AnUnknownPrimitiveIsAnError) {
    // A real GL constant, but no primitive mode. The refused glBegin opens nothing, so glGetError
    // may follow with no glEnd.
    glBegin(GL_FOG);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(ImmediateModeTest, EveryFormOfTransformationDrawsTheSame) {
    const Image expected = pictureOf([] { glRecti(160, 10, 200, 70); });
    // Both arrays hold one matrix, by columns and by rows, which takes (x, y) to (200 - 2y, 10 +
    // 2x). The 30 by 20 rectangle thus lands on x 160 to 200 and y 10 to 70. The form that loads
    // it translates by 9 first, which the load must discard.
    static constexpr GLfloat kColumns[] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 1, 0, 200, 10, 0, 1};
    static constexpr GLdouble kRows[] = {0, -2, 0, 200, 2, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::function<void()> forms[] = {
        [] { glTranslatef(200, 10, 0), glRotatef(90, 0, 0, 1), glScalef(2, 2, 1); },
        [] { glTranslated(200, 10, 0), glRotated(90, 0, 0, 1), glScaled(2, 2, 1); },
        [] { glTranslatef(9, 9, 0), glLoadMatrixf(kColumns); },
        [] { glMultTransposeMatrixd(kRows); },
    };
    for (const auto& form : forms) {
        const Image image = pictureOf([&] {
            form();
            glRectd(0, 0, 30, 20);
        });
        EXPECT_EQ(image, expected) << "form " << &form - forms;
    }
}

TEST_F(ImmediateModeTest, APrimitiveMayBeLongerThanAnyBuffer) {
    glBegin(GL_POINTS);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The colour repeats the position, so a vertex that is lost or paired with another's
            // colour shows at its own pixel. The halves below aim at pixel centres.
            glColor3ub(x, y, 0);
            glVertex3d(x + 0.5, y + 0.5, 0);
        }
    }
    glEnd();

    Image expected{kSize, kSize};
    for (int i = 0; i < kSize * kSize; ++i) {
        expected.pixels.push_back({uint8_t(i % kSize), uint8_t(i / kSize), 0});
    }
    EXPECT_EQ(present(), expected);
}

}  // namespace
}  // namespace qor::test
