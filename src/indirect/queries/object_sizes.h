// The sizes of the objects that some queries copy whole: a pixel map, an evaluator map, a texture
// image, a table or filter. OpenGL says that the caller's buffer holds the object, but only the
// server knows how large it is; its reply to the query itself is not to be trusted with that.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "glcore/ogl_context.h"
#include "indirect/single_request.h"

namespace qor {

// Each asks the server as a program could, one round trip for each dimension, before the query
// that fills the caller's buffer. Each is empty inside a primitive, where the server answers no
// query and the buffer is to be left alone. An object that doesn't exist, or that the server won't
// size, is empty: 0.

/// The value of a query that has one, such as a size, or 0 where the answer is not well formed: a
/// refusal, more values or data than one, or a negative value. The caller has made sure that the
/// server is not inside a primitive.
GLint askSize(OglContext* gc, SingleOpcode opcode, Words arguments);

/// The entries of a pixel map.
std::optional<std::size_t> pixelMapSize(OglContext* gc, GLenum map);

/// The values of an evaluator map's control points: its order, or both orders, times the number
/// of values at each point.
std::optional<std::size_t> mapCoefficientCount(OglContext* gc, GLenum target);

/// The values of a state variable that is a list, such as GL_COMPRESSED_TEXTURE_FORMATS, whose
/// length is the state variable `countPname`.
std::optional<std::size_t> listLength(OglContext* gc, GLenum countPname);

/// The pixels of a texture image in each dimension, its border included. A target without a
/// dimension has 1 in it.
struct ImageExtent {
    GLsizei width = 0;
    GLsizei height = 1;
    GLsizei depth = 1;
};
std::optional<ImageExtent> textureImageExtent(OglContext* gc, GLenum target, GLint level);

/// The bytes of a compressed texture image.
std::optional<std::size_t> compressedImageSize(OglContext* gc, GLenum target, GLint level);

/// The integer form of a parameter query of the imaging subset: the single's opcode, and the
/// vendor code for servers before GLX 1.3.
struct ImagingParameterQuery {
    uint8_t opcode;
    uint32_t vendorCode;
};
inline constexpr ImagingParameterQuery kColorTableParameteriv{149, 4100};
inline constexpr ImagingParameterQuery kConvolutionParameteriv{152, 3};
inline constexpr ImagingParameterQuery kHistogramParameteriv{156, 7};

/// The width of a colour table, filter or histogram, and with a `heightPname` its height too, as
/// `query` gives them.
std::optional<ImageExtent> imagingExtent(OglContext* gc, ImagingParameterQuery query, GLenum target,
                                         GLenum widthPname, GLenum heightPname = GL_NONE);

/// The points of a texture's detail or sharpen function, each two values, or the weights of its
/// filter: the texture parameter `pname` counts them.
std::optional<std::size_t> textureFunctionSize(OglContext* gc, GLenum target, GLenum pname);

}  // namespace qor
