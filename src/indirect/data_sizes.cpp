/*
 * Works out from a command's arguments how many bytes, or values for each control point, it takes
 * from the application. Most sizes are products of a count and small lookups that give 0 for an
 * enum they don't know, so one unknown part makes the whole size 0. Texture sizes add their own
 * refusals and then share the calculation for drawn pixels.
 */
#include "indirect/data_sizes.h"

#include <climits>
#include <cstdint>

namespace qor {
namespace {

/// The types of OpenGL 1.0, which had no doubles in client memory.
std::size_t elementSize(GLenum type) { return type == GL_DOUBLE ? 0 : componentSizeOf(type); }

std::size_t listNameSize(GLenum type) {
    switch (type) {
        case GL_2_BYTES: return 2;
        case GL_3_BYTES: return 3;
        case GL_4_BYTES: return 4;
        default: return elementSize(type);
    }
}

std::size_t elementsPerPixel(GLenum format) {
    switch (format) {
        case GL_RGBA: return 4;
        case GL_RGB: return 3;
        case GL_LUMINANCE_ALPHA: return 2;
        // The range runs from GL_COLOR_INDEX to GL_LUMINANCE and also contains GL_RGB and GL_RGBA,
        // so those need their own cases above. What is left in it has one element to a pixel.
        default: return format >= GL_COLOR_INDEX && format <= GL_LUMINANCE ? 1 : 0;
    }
}

}  // namespace

std::size_t pvglCallLists_size(GLsizei n, GLenum type) {
    // The sign is tested first because the product is unsigned, where a negative `n` would become
    // a huge count. Five names of GL_3_BYTES take 15 bytes.
    return n < 0 ? 0 : n * listNameSize(type);
}

GLint pvglEvalComputeK(GLenum target) {
    switch (target) {
        case GL_MAP1_INDEX:
        case GL_MAP2_INDEX:
        case GL_MAP1_TEXTURE_COORD_1:
        case GL_MAP2_TEXTURE_COORD_1: return 1;
        case GL_MAP1_TEXTURE_COORD_2:
        case GL_MAP2_TEXTURE_COORD_2: return 2;
        case GL_MAP1_NORMAL:
        case GL_MAP2_NORMAL:
        case GL_MAP1_TEXTURE_COORD_3:
        case GL_MAP2_TEXTURE_COORD_3:
        case GL_MAP1_VERTEX_3:
        case GL_MAP2_VERTEX_3: return 3;
        case GL_MAP1_COLOR_4:
        case GL_MAP2_COLOR_4:
        case GL_MAP1_TEXTURE_COORD_4:
        case GL_MAP2_TEXTURE_COORD_4:
        case GL_MAP1_VERTEX_4:
        case GL_MAP2_VERTEX_4: return 4;
        default: return 0;
    }
}

CheckedSize pvglWriteSamplesQOR_size(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                     GLint sampleCount) {
    const bool packedColor =
        (format == GL_RGBA || format == GL_ABGR_EXT) && type == GL_UNSIGNED_INT_8_8_8_8;
    if (width < 0 || height < 0 || !packedColor) return 0;
    // Two by three pixels with four samples take 2 * 3 * 4 * 4 = 96 bytes.
    return CheckedSize(width) * height * sampleCount * sizeof(GLuint);
}

CheckedSize pvglDrawPixels_size(GLenum format, GLenum type, GLsizei width, GLsizei height) {
    if (type != GL_BITMAP) {
        return CheckedSize(width) * height * elementsPerPixel(format) * elementSize(type);
    }
    if (format != GL_COLOR_INDEX && format != GL_STENCIL_INDEX) return 0;
    // Each row of a bitmap fills whole bytes: a width of 10 gives (10 + 7) / 8 = 2. The sum is
    // made in 64 bits, since adding 7 to a width near the largest int would overflow.
    return CheckedSize((int64_t{width} + CHAR_BIT - 1) / CHAR_BIT) * height;
}

CheckedSize pvglTexImage2D_size(GLenum format, GLenum type, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) return 0;
    // pvglDrawPixels_size accepts both of these formats, so they have to be turned away before the
    // call.
    if (format == GL_STENCIL_INDEX || format == GL_DEPTH_COMPONENT) return 0;
    return pvglDrawPixels_size(format, type, width, height);
}

CheckedSize pvglTexImage1D_size(GLenum format, GLenum type, GLsizei width) {
    return pvglTexImage2D_size(format, type, width, 1);
}

}  // namespace qor
