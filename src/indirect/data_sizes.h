// How much of the application's memory a command reads.
#pragma once

#include <GL/gl.h>

#include <cstddef>

#include "base/checked_size.h"
#include "state/client_arrays.h"

namespace qor {

/// The bytes of one value of a plain GL data type, or -1 for any other type.
constexpr GLint pvglTypeSize(GLenum type) {
    const std::size_t size = componentSizeOf(type);
    return size ? static_cast<GLint>(size) : -1;
}

/// 0 for a negative `n`, and for a type that list names can't have.
std::size_t pvglCallLists_size(GLsizei n, GLenum type);

/// The values in one control point of an evaluator map, or 0 when `target` is not a map.
GLint pvglEvalComputeK(GLenum target);

/// The orders of an evaluator map: 1 for a curve, 2 for a surface.
constexpr std::size_t mapDimensionsOf(GLenum target) {
    return target >= GL_MAP1_COLOR_4 && target <= GL_MAP1_VERTEX_4 ? 1 : 2;
}

/// 0 for a negative width or height, and for anything but four packed bytes to a sample.
CheckedSize pvglWriteSamplesQOR_size(GLsizei width, GLsizei height, GLenum format, GLenum type,
                                     GLint sampleCount);

// Tight images in the formats and types of OpenGL 1.0; 0 for any other.

CheckedSize pvglDrawPixels_size(GLenum format, GLenum type, GLsizei width, GLsizei height);

/// Also 0 for a negative size, and for the depth and stencil formats.
CheckedSize pvglTexImage2D_size(GLenum format, GLenum type, GLsizei width, GLsizei height);
CheckedSize pvglTexImage1D_size(GLenum format, GLenum type, GLsizei width);

}  // namespace qor
