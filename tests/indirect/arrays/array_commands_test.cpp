/*
 * Drives the vertex array calls of an indirect context and checks the bytes that reach the server.
 * A test sets and enables arrays, draws, and then takes what was sent, comparing it with bytes
 * written out by hand or with what the equal glBegin and glVertex calls send. Taking also empties
 * the record, so the order of draws and takes decides what a comparison sees. The later tests
 * script the server's answers about bound buffer objects, which decide whether an array or its
 * indices are read from the program's memory or named by buffer and offset.
 */
#include <climits>
#include <functional>
#include <numeric>

#include "binding_script.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Opcode of the render command that carries a whole glDrawArrays, with its header and vertex data.
constexpr int kDrawArrays = 193;
// Vendor code of the request that fetches indices out of a buffer object.
constexpr uint32_t kGetIndices = 0x810;

// While a buffer object is bound, the pointer argument of a GL call is a byte offset into it.
const void* offset(uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); }

class ArrayCommands : public WireTest {
protected:
    /// Vertex i is (i, -i).
    void enableNumberedVertices() {
        // Going up to 299 gives indices above 255 a vertex of their own, so an index cut down to
        // one byte would show up as a wrong vertex.
        for (GLshort i = 0; i < 300; ++i) {
            numbered_.insert(numbered_.end(), {i, static_cast<GLshort>(-i)});
        }
        // GL keeps this pointer and reads through it at each draw, so the numbers live in a member
        // and not in a local.
        glVertexPointer(2, GL_SHORT, 0, numbered_.data());
        glEnableClientState(GL_VERTEX_ARRAY);
        // Drops whatever the setup sent, so that the next take holds the draw alone.
        takeRequests();
    }

    /// What has been sent since the last take is what `immediate` sends.
    void expectSameAs(const std::function<void()>& immediate) {
        // Has to be taken before `immediate` runs, or the two sets of commands would be mixed.
        const std::vector<RenderCommand> sent = takeCommands();
        immediate();
        EXPECT_EQ(sent, takeCommands());
    }

    void expectNumberedVertices(GLenum mode, std::initializer_list<GLshort> numbers) {
        // The numbers 2, 0, 255 stand for glBegin, the vertices (2, -2), (0, 0), (255, -255) and
        // glEnd. An empty list still expects the glBegin and glEnd pair.
        expectSameAs([&] {
            glBegin(mode);
            for (const GLshort i : numbers) glVertex2s(i, static_cast<GLshort>(-i));
            glEnd();
        });
    }

private:
    std::vector<GLshort> numbered_;
};

TEST_F(ArrayCommands, DrawArraysDescribesAndPacksEveryEnabledArray) {
    const GLfloat vertices[] = {0, 0, 0, 1, 2, 3, 4, 5, 6};
    // The stride of 5 leaves two bytes between colours. The 99s fill them and must not appear on
    // the wire.
    const GLubyte colors[] = {0, 0, 0, 99, 99, 10, 11, 12, 99, 99, 20, 21, 22};
    const GLshort coordinates[] = {0, 7, 8};
    const GLboolean flags[] = {0, 1, 0};
    glEdgeFlagPointer(0, flags);
    // Both the pointer and the enabling of the texture coordinates below apply to this unit, which
    // is why the header names GL_TEXTURE2.
    glClientActiveTexture(GL_TEXTURE2);
    glTexCoordPointer(1, GL_SHORT, 0, coordinates);
    glColorPointer(3, GL_UNSIGNED_BYTE, 5, colors);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    for (const GLenum array :
         {GL_EDGE_FLAG_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_VERTEX_ARRAY}) {
        glEnableClientState(array);
    }
    glDrawArrays(GL_LINES, 1, 2);

    WireBytes expected = WireBytes().u32(2, 4, GL_LINES);
    // Each enabled array is described by type, size and name, with the vertex array first and the
    // edge flags last, although they were enabled the other way round.
    expected.u32(GL_FLOAT, 3, GL_VERTEX_ARRAY).u32(GL_UNSIGNED_BYTE, 3, GL_COLOR_ARRAY);
    expected.u32(GL_SHORT, 1, GL_TEXTURE2).u32(GL_BYTE, 1, GL_EDGE_FLAG_ARRAY);
    // The draw starts at element 1, so element 0 of each array is skipped. Each attribute is
    // padded to four bytes, which makes a vertex 12 + 4 + 4 + 4 = 24 bytes.
    expected.f32(1, 2, 3).u8(10, 11, 12).pad().u16(7).pad().u8(1).pad();
    expected.f32(4, 5, 6).u8(20, 21, 22).pad().u16(8).pad().u8(0).pad();
    EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{kDrawArrays, expected}));
}

TEST_F(ArrayCommands, EachRangeOfAMultiDrawIsACommandSmallOrLarge) {
    std::vector<GLint> values(200'000);
    std::iota(values.begin(), values.end(), 0);
    glVertexPointer(2, GL_INT, 0, values.data());
    glEnableClientState(GL_VERTEX_ARRAY);

    const GLint firsts[] = {5, 0, 1};
    // The empty range sends no command, so three ranges give two commands.
    const GLsizei counts[] = {1, 0, 99'999};
    glMultiDrawArraysEXT(GL_POINTS, firsts, counts, 3);

    const auto head = [](int count) {
        return WireBytes().u32(count, 1, GL_POINTS, GL_INT, 2, GL_VERTEX_ARRAY);
    };
    // Vertex 1 starts at values[2], and 99,999 vertices from there end exactly at the last of the
    // 200,000 integers. That is 799,992 bytes, sent as a large command.
    const WireBytes large = head(99'999).raw(&values[2], sizeof(GLint[99'999][2]));
    EXPECT_TRUE((takeCommands() == std::vector<RenderCommand>{{kDrawArrays, head(1).u32(10, 11)},
                                                              {kDrawArrays, large, true}}));
}

TEST_F(ArrayCommands, AnElementIsItsImmediateModeCommandsWithTheVertexLast) {
    // Packed, so that nothing is aligned.
    const WireBytes data =
        WireBytes().u8(1).f64(1, 2, 3).f32(4).u32(5, 6).u16(7, 8, 9).u8(200, 10, 11, 12);
    // Byte positions in the packed data: flag 0, vertex 1, first texture coordinate 25, second 29,
    // colour 37, index 43, normal 44.
    const auto at = [&](size_t position) { return data.data() + position; };
    glEdgeFlagPointer(0, at(0));
    glVertexPointer(3, GL_DOUBLE, 0, at(1));
    glTexCoordPointer(1, GL_FLOAT, 0, at(25));
    // Enables unit 0 before the active unit changes. The loop below then enables the same array
    // for unit 7.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE7);
    glTexCoordPointer(2, GL_INT, 0, at(29));
    glColorPointer(3, GL_UNSIGNED_SHORT, 0, at(37));
    glIndexPointer(GL_UNSIGNED_BYTE, 0, at(43));
    glNormalPointer(GL_BYTE, 0, at(44));
    // Relies on the enum values from GL_VERTEX_ARRAY to GL_EDGE_FLAG_ARRAY being consecutive, with
    // the normal, colour, index and texture coordinate arrays between them.
    for (GLenum array = GL_VERTEX_ARRAY; array <= GL_EDGE_FLAG_ARRAY; ++array) {
        glEnableClientState(array);
    }

    glArrayElement(0);
    // The vertex comes last because glVertex takes up the attributes that are current at that
    // moment.
    expectSameAs([] {
        glEdgeFlag(GL_TRUE);
        glTexCoord1f(4);
        glMultiTexCoord2i(GL_TEXTURE7, 5, 6);
        glColor3us(7, 8, 9);
        glIndexs(200);
        glNormal3b(10, 11, 12);
        glVertex3d(1, 2, 3);
    });
}

TEST_F(ArrayCommands, IndicesOfEachTypeAndMeshesBecomeElements) {
    enableNumberedVertices();
    const GLubyte bytes[] = {2, 0, 255};
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, bytes);
    expectNumberedVertices(GL_TRIANGLES, {2, 0, 255});

    const GLushort shorts[] = {299, 1};
    glDrawRangeElements(GL_LINES, 1, 299, 2, GL_UNSIGNED_SHORT, shorts);
    expectNumberedVertices(GL_LINES, {299, 1});

    const GLuint ints[] = {7, 256};
    glDrawElements(GL_POINTS, 2, GL_UNSIGNED_INT, ints);
    expectNumberedVertices(GL_POINTS, {7, 256});

    // Three whole rows of two, and no vertex from 17 on.
    glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 10, 7, 2);
    // Seven vertices from 10 make the rows (10, 11), (12, 13) and (14, 15), and 16 is left over.
    // Neighbouring rows are woven together: 10, 12, 11, 13, then 12, 14, 13, 15, all inside one
    // glBegin.
    expectNumberedVertices(GL_QUAD_STRIP, {10, 12, 11, 13, 12, 14, 13, 15});
    glDrawMeshArraysQOR(GL_TRIANGLE_MESH_QOR, 0, 3, 3);
    // Three vertices of width 3 are a single row with no neighbour, so the strip is empty.
    expectNumberedVertices(GL_TRIANGLE_STRIP, {});
}

TEST_F(ArrayCommands, ARefusedDrawSendsNothing) {
    // Static, because the lambdas below become plain function pointers and so cannot capture a
    // local.
    static constexpr GLuint kIndices[] = {0};
    // The rows run in order in one context and build on each other. In the last one the colour
    // array still has no pointer, but with the vertex array disabled the draw is dropped without
    // an error.
    const std::pair<void (*)(), GLenum> cases[] = {
        {[] { glDrawArrays(GL_POINTS, 0, 0); }, GL_NO_ERROR},
        {[] { glDrawArrays(GL_POINTS, 0, -1); }, GL_INVALID_VALUE},
        {[] { glDrawArrays(GL_POINTS, 0, INT_MAX); }, GL_OUT_OF_MEMORY},
        {[] { glMultiDrawArraysEXT(GL_POINTS, nullptr, nullptr, 1); }, GL_INVALID_VALUE},
        {[] { glDrawElements(GL_POINTS, -1, GL_UNSIGNED_INT, kIndices); }, GL_INVALID_VALUE},
        {[] { glDrawElements(GL_POINTS, 1, GL_FLOAT, kIndices); }, GL_INVALID_ENUM},
        {[] { glDrawElements(GL_POINTS, 1, GL_UNSIGNED_INT, nullptr); }, GL_INVALID_VALUE},
        {[] { glDrawRangeElements(GL_POINTS, 5, 4, 1, GL_UNSIGNED_INT, kIndices); },
         GL_INVALID_VALUE},
        {[] { glDrawMeshArraysQOR(GL_QUADS, 0, 4, 2); }, GL_NO_ERROR},
        {[] { glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, 4, 0); }, GL_INVALID_VALUE},
        {[] { glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, -4, 2); }, GL_INVALID_VALUE},
        {[] { glClientActiveTexture(GL_TEXTURE8); }, GL_INVALID_ENUM},
        // From here on an enabled array has no pointer.
        {[] { glEnableClientState(GL_COLOR_ARRAY); }, GL_NO_ERROR},
        {[] { glDrawArrays(GL_POINTS, 0, 1); }, GL_INVALID_VALUE},
        {[] { glDrawElements(GL_POINTS, 1, GL_UNSIGNED_INT, kIndices); }, GL_INVALID_VALUE},
        {[] { glArrayElement(0); }, GL_INVALID_VALUE},
        {[] { glDisableClientState(GL_VERTEX_ARRAY); }, GL_NO_ERROR},
        {[] { glDrawArrays(GL_POINTS, 0, 1); }, GL_NO_ERROR},
    };
    enableNumberedVertices();
    for (int number = 0; const auto& [call, error] : cases) {
        SCOPED_TRACE(number++);
        call();
        // Reading the error also clears it, so each row sees only its own.
        EXPECT_EQ(glGetError(), error);
        EXPECT_THAT(takeCommands(), IsEmpty());
    }
}

TEST_F(ArrayCommands, OnlyTheQorServerIsAskedWhichBuffersAreBound) {
    const auto setAndDraw = [] {
        const GLfloat vertex[] = {1, 2};
        const GLubyte index = 0;
        glInterleavedArrays(GL_V2F, 0, vertex);
        glVertexPointer(2, GL_FLOAT, 0, vertex);
        glVertexPointer(9, GL_FLOAT, 0, vertex);  // refused before anything is asked
        glDrawElements(GL_POINTS, 1, GL_UNSIGNED_BYTE, &index);
        glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, 1, 1);
    };
    const auto asks = [this](GLenum pname) { return single(kGetIntegerv, WireBytes().u32(pname)); };

    setAndDraw();
    // The two accepted pointer calls ask for the array buffer and the two draws for the element
    // buffer. Each `_` is the request that carries a draw's commands.
    EXPECT_THAT(takeRequests(),
                ElementsAre(asks(GL_ARRAY_BUFFER_BINDING), asks(GL_ARRAY_BUFFER_BINDING),
                            asks(GL_ELEMENT_ARRAY_BUFFER_BINDING), testing::_,
                            asks(GL_ELEMENT_ARRAY_BUFFER_BINDING), testing::_));

    restart({.vendor = kOtherVendor});
    setAndDraw();
    // With no questions in between, the commands of both draws travel in one request.
    EXPECT_THAT(takeRequests(), testing::SizeIs(1));
}

TEST_F(ArrayCommands, ArraysInBufferObjectsAreNamedInsteadOfRead) {
    const GLubyte colors[] = {0, 0, 0, 0, 1, 2, 3, 4};
    // Set before the server claims a bound buffer, so the colours stay in the program's memory and
    // are sent by value.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    bindBuffers(server(), 5);
    glVertexPointer(3, GL_FLOAT, 0, offset(0));
    glEdgeFlagPointer(2, offset(64));
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_EDGE_FLAG_ARRAY}) {
        glEnableClientState(array);
    }

    glDrawArrays(GL_POINTS, 1, 1);
    // Counts one array, not three: only the colours travel in this command, while the other two
    // are named in commands ahead of it.
    const WireBytes draw =
        WireBytes().u32(1, 1, GL_POINTS, 1, GL_UNSIGNED_BYTE, 4, GL_COLOR_ARRAY).u8(1, 2, 3, 4);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            RenderCommand{0x401E, WireBytes().u32(GL_VERTEX_ARRAY, 5, 0, GL_FLOAT, 3, 0, 0)},
            RenderCommand{0x401E, WireBytes().u32(GL_EDGE_FLAG_ARRAY, 5, 64, 0, 0, 2, 0)},
            RenderCommand{0x401D, draw}));

    // For a single element the vertex stride is sent as 12, three floats of four bytes, where
    // glDrawArrays passes on the 0 that the program gave.
    glArrayElement(1);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            RenderCommand{0x401F, WireBytes().u32(1, GL_EDGE_FLAG_ARRAY, 5, 64, 0, 0, 2, 0)},
            RenderCommand{19, WireBytes().u8(1, 2, 3, 4)},
            RenderCommand{0x401F, WireBytes().u32(1, GL_VERTEX_ARRAY, 5, 0, GL_FLOAT, 3, 12, 0)}));
}

TEST_F(ArrayCommands, IndicesInABufferObjectAreFetchedFirst) {
    enableNumberedVertices();
    bindBuffers(server(), 0, 8);
    const auto serveIndices = [this](const WireBytes& indices) {
        // Indices come back as 32-bit words whatever type was asked for, hence the division by 4
        // and an index of 280 for GL_UNSIGNED_BYTE.
        server().onVendor(kGetIndices,
                          Action::reply(WireBytes().u32(0, indices.size() / 4), indices));
    };

    serveIndices(WireBytes().u32(280, 3, 4));  // one more than asked for
    glDrawElements(GL_LINES, 2, GL_UNSIGNED_BYTE, offset(12));
    expectNumberedVertices(GL_LINES, {280, 3});

    serveIndices(WireBytes().u32(5, 6));  // one less
    glDrawElements(GL_POINTS, 3, GL_UNSIGNED_BYTE, offset(0));
    expectNumberedVertices(GL_POINTS, {5, 6});

    glDrawElements(GL_LINES, 2, GL_UNSIGNED_SHORT, offset(12));
    // Contains is used because the question about the bound buffer is among the requests too. The
    // words are buffer 8, two indices, their type and offset 12.
    EXPECT_THAT(takeRequests(), testing::Contains(vendorPrivateWithReply(
                                    kGetIndices, WireBytes().u32(8, 2, GL_UNSIGNED_SHORT, 12, 0))));

    glDrawMeshArraysQOR(GL_QUAD_MESH_QOR, 0, 4, 2);
    // The server would still answer 5, 6 here, so 0, 2, 1, 3 shows that a mesh uses indices of its
    // own even with an element buffer bound.
    expectNumberedVertices(GL_QUAD_STRIP, {0, 2, 1, 3});
}

}  // namespace
}  // namespace qor::test
