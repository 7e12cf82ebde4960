/*
 * Gives the current context objects of known size, and pairs each query with the number of bytes
 * it should write. The measuring function runs a query on memory filled with a pattern and looks
 * for the last byte that changed, so a caller can compare the two numbers. The queries read the
 * context when they are run, so the textures must still be bound and the pixel store state
 * unchanged by then.
 */
#include "support/object_queries.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qor::test {
namespace {

// A written byte of this same value looks untouched, so a query that ends in one measures short.
constexpr std::byte kUntouched{0xA5};
constexpr std::size_t kMemorySize = 1 << 16;

GLint integerOf(GLenum pname) {
    // GL writes nothing when a query fails, and -1 is then returned.
    GLint value = -1;
    glGetIntegerv(pname, &value);
    return value;
}

GLint levelParameterOf(GLenum pname) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, pname, &value);
    return value;
}

}  // namespace

std::vector<ObjectQuery> makeQueriedObjects() {
    constexpr GLfloat kEntries[] = {0.25, 0.5, 0.75};
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 3, kEntries);
    glPixelMapfv(GL_PIXEL_MAP_A_TO_A, 2, kEntries);
    constexpr GLfloat kPoints[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    // Two control points of three coordinates, 3 floats apart: 6 floats are read.
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 2, kPoints);
    // A grid of 3 by 2 points with two coordinates each. The strides of 4 and 2 put the last float
    // at 2 * 4 + 1 * 2 + 1 = 11, the end of kPoints.
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 4, 3, 0, 1, 2, 2, kPoints);

    // Holds the largest image, 4 by 4 RGBA texels; the smaller ones read just its beginning.
    constexpr std::array<GLubyte, 4 * 4 * 4> kTexels{};
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_1D, textures[0]);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels.data());
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    // Level 1 of a 4 by 4 texture would be 2 by 2 in a complete mipmap chain. That matters for
    // sampling, but not for reading back a single level.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, 2, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 kTexels.data());
    // GL may store GL_COMPRESSED_RGBA uncompressed. The compressed size cannot be asked for then,
    // and glGetCompressedTexImage fails without writing, hence 0.
    const auto compressedSize = static_cast<std::size_t>(
        levelParameterOf(GL_TEXTURE_COMPRESSED) ? levelParameterOf(GL_TEXTURE_COMPRESSED_IMAGE_SIZE)
                                                : 0);
    const auto formats = static_cast<std::size_t>(integerOf(GL_NUM_COMPRESSED_TEXTURE_FORMATS));

    const auto asFloats = [](void* memory) { return static_cast<GLfloat*>(memory); };
    // The texture sizes count no padding: rows of 16 and 8 bytes already fit GL's default pack
    // alignment of 4.
    return {
        {"glGetPixelMapfv", 3 * sizeof(GLfloat),
         [=](void* to) { glGetPixelMapfv(GL_PIXEL_MAP_R_TO_R, asFloats(to)); }},
        {"glGetPixelMapusv", 2 * sizeof(GLushort),
         [](void* to) { glGetPixelMapusv(GL_PIXEL_MAP_A_TO_A, static_cast<GLushort*>(to)); }},
        {"glGetMapfv of a curve", 2 * 3 * sizeof(GLfloat),
         [=](void* to) { glGetMapfv(GL_MAP1_VERTEX_3, GL_COEFF, asFloats(to)); }},
        {"glGetMapdv of a surface", 3 * 2 * 2 * sizeof(GLdouble),
         [](void* to) {
             glGetMapdv(GL_MAP2_TEXTURE_COORD_2, GL_COEFF, static_cast<GLdouble*>(to));
         }},
        {"glGetTexImage of a row", 4 * 4,
         [](void* to) { glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_UNSIGNED_BYTE, to); }},
        {"glGetTexImage of a level", 2 * 3 * 4,
         [](void* to) { glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, to); }},
        {"glGetCompressedTexImage", compressedSize,
         [](void* to) { glGetCompressedTexImage(GL_TEXTURE_2D, 0, to); }},
        {"glGetIntegerv of the compressed formats", formats * sizeof(GLint),
         [](void* to) { glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, static_cast<GLint*>(to)); }},
    };
}

std::size_t bytesWrittenBy(const std::function<void(void* memory)>& query) {
    std::vector<std::byte> memory(kMemorySize, kUntouched);
    query(memory.data());
    const auto last = std::find_if(memory.rbegin(), memory.rend(),
                                   [](std::byte value) { return value != kUntouched; });
    // If the last changed byte is at index 23, this gives 24; if none changed, `last` equals
    // rend() and this gives 0. Untouched gaps before the last change are counted.
    return static_cast<std::size_t>(memory.rend() - last);
}

}  // namespace qor::test
