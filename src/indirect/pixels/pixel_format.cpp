/*
 * Works out how many elements one pixel has and how large each is, from its format and type. The
 * format gives the component count, first by its public name and then by a table of vendor ranges.
 * The type gives the element size and decides whether the components share one element. Unknown
 * values yield 0, not an error.
 */
#include "indirect/pixels/pixel_format.h"

namespace qor {
namespace {

/// The formats of the Qor devices have no public names, and the client only needs their sizes.
constexpr struct {
    GLenum first;
    GLenum last;
    unsigned components;
} kVendorFormats[] = {
    {0x81DB, 0x81DC, 3},
    {0x81DD, 0x81DE, 4},
    {0x833B, 0x833C, 4},
    {0x833D, 0x833F, 1},
};

// Both ends of a range belong to it, and the ranges do not overlap, so the order of the rows is
// free. 0x833E falls in the last one and has 1 component.
unsigned vendorComponentsOf(GLenum format) {
    for (const auto& [first, last, components] : kVendorFormats) {
        if (format >= first && format <= last) return components;
    }
    return 0;
}

}  // namespace

unsigned componentsOf(GLenum format) {
    switch (format) {
        case GL_COLOR_INDEX:
        case GL_STENCIL_INDEX:
        case GL_DEPTH_COMPONENT:
        case GL_RED:
        case GL_GREEN:
        case GL_BLUE:
        case GL_ALPHA:
        case GL_LUMINANCE: return 1;
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_RGB:
        case GL_BGR: return 3;
        case GL_RGBA:
        case GL_BGRA:
        case GL_ABGR_EXT: return 4;
        default: return vendorComponentsOf(format);
    }
}

// Relies on no row of the table having 0 components.
bool isVendorFormat(GLenum format) { return vendorComponentsOf(format) != 0; }

PixelGroup PixelSize(GLenum format, GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE: return {componentsOf(format), sizeof(GLubyte)};
        case GL_SHORT:
        case GL_UNSIGNED_SHORT: return {componentsOf(format), sizeof(GLushort)};
        case GL_INT:
        case GL_UNSIGNED_INT:
        case GL_FLOAT: return {componentsOf(format), sizeof(GLuint)};
        // A packed type ignores the format: GL_RGB takes 3 bytes as GL_UNSIGNED_BYTE, but 2 as
        // GL_UNSIGNED_SHORT_5_6_5.
        case GL_UNSIGNED_BYTE_3_3_2:
        case GL_UNSIGNED_BYTE_2_3_3_REV: return {1, sizeof(GLubyte)};
        case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        case GL_UNSIGNED_SHORT_5_5_5_1:
        case GL_UNSIGNED_SHORT_1_5_5_5_REV:
        case GL_UNSIGNED_SHORT_5_6_5:
        case GL_UNSIGNED_SHORT_5_6_5_REV: return {1, sizeof(GLushort)};
        case GL_UNSIGNED_INT_8_8_8_8:
        case GL_UNSIGNED_INT_8_8_8_8_REV:
        case GL_UNSIGNED_INT_10_10_10_2:
        case GL_UNSIGNED_INT_2_10_10_10_REV: return {1, sizeof(GLuint)};
        // GL_BITMAP ends here too, so its size() is 0 and its rows have to be measured in bits.
        default: return {componentsOf(format), 0};
    }
}

}  // namespace qor
