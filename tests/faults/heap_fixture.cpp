/*
 * Connects each heap test to a server of its parameter's kind, and supplies GL work whose size or
 * gaps between rows call for a temporary buffer.
 */
#include "faults/heap_fixture.h"

namespace qor::test {

void HeapTest::SetUp() {
    connect({.directAccess = GetParam().direct, .screens = GetParam().screens, .keepLog = false});
    tracing::setResult("GetString", "text");
    tracing::setResult("GenLists", 1);
}

void uploadLargeImage() {
    constexpr size_t kSide = 128;
    // Rows of 128 pixels lie 256 apart, so the image can't be sent as one piece.
    const std::vector<GLuint> pixels(2 * kSide * kSide);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 2 * kSide);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void readRowsApart() {
    GLuint pixels[4][8];
    glPixelStorei(GL_PACK_ROW_LENGTH, 8);
    glReadPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void drawLargeArrays() {
    constexpr size_t kVertices = 600;
    // Each vertex has 4 floats, of which 3 are used, which leaves gaps in the array too.
    const std::vector<GLfloat> coordinates(4 * kVertices);
    glVertexPointer(3, GL_FLOAT, 4 * sizeof(GLfloat), coordinates.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_POINTS, 0, kVertices);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void copyPixels() {
    glCopyPixels(0, 0, 16, 16, GL_COLOR);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 16, 16, 0);
}

}  // namespace qor::test
