// What a format and a type say about one pixel.
#pragma once

#include <GL/gl.h>

namespace qor {

/// The components that a pixel of `format` has, or 0 for an unknown format.
unsigned componentsOf(GLenum format);

/// Whether `format` is one of those that only Qor servers know.
bool isVendorFormat(GLenum format);

/// One pixel in memory. A packed type holds all components in a single element.
struct PixelGroup {
    unsigned elements;
    unsigned elementSize;  ///< In bytes; 0 for GL_BITMAP and for an unknown type.

    constexpr unsigned size() const { return elements * elementSize; }
};

PixelGroup PixelSize(GLenum format, GLenum type);

}  // namespace qor
