// What the client knows by itself about geometry compression: the formats, and the attributes and
// qualities that the application has set.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "base/bytes.h"
#include "glcore/ogl_context.h"

namespace qor {

inline constexpr GLenum kGeomFormat_1_0 = 0x860A;
inline constexpr GLenum kGeomFormat_1_1 = 0x860B;

struct CompressedGeomState {
    static constexpr uint32_t kMaxAttributes = 512;

    GLfloat attributes[kMaxAttributes] = {};
    uint32_t attributeCount = 0;  ///< One past the highest attribute ever set.

    // The bits to which each kind of data is quantised, and the quality that they came from.
    uint32_t normalBits = 6;
    uint32_t colorBits = 16;
    uint32_t vertexBits = 16;
    uint32_t texCoordBits = 16;
    GLfloat normalQuality = 1;
    GLfloat colorQuality = 1;
    GLfloat vertexQuality = 1;
    GLfloat texCoordQuality = 1;
};

/// Null when memory is short.
CompressedGeomState* glxcommonInitCompressedGeomState();
void glxcommonFreeCompressedGeomState(CompressedGeomState* state);

/// Returns GL_INVALID_VALUE, for the caller to record, when the range lies outside the attributes
/// or its values are missing.
[[nodiscard]] GLenum glxcommonSetCompressedGeomAttributes(CompressedGeomState& state, GLint first,
                                                          GLint count, const GLfloat* values);

/// `value` as a glGet function of type T reports it. Integers are truncated toward zero.
template <typename T>
T geomValueAs(GLfloat value) {
    if constexpr (std::is_same_v<T, GLboolean>) {
        return value != 0;
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (std::isnan(value)) return 0;
        return static_cast<T>(std::clamp<double>(value, Limits::min(), Limits::max()));
    } else {
        return value;
    }
}

/// Writes `attributeCount` values.
template <typename T>
void glxcommonGetCompressedGeomAttributes(const CompressedGeomState& state, T* values) {
    std::transform(state.attributes, state.attributes + state.attributeCount, values,
                   geomValueAs<T>);
}

constexpr GLint glxcommonCompressedGeometryFormatCount() { return 1; }

/// Writes the formats, of which a GLboolean gets the low byte, and returns their number.
template <typename T>
GLint glxcommonCompressedGeometryFormats(T* formats) {
    formats[0] = static_cast<T>(kGeomFormat_1_0);
    return glxcommonCompressedGeometryFormatCount();
}

/// The formats that the context's device takes: two at most.
GLint glxcommonCompressedGeometryDeviceFormatCount(OglContext* gc);
GLint glxcommonCompressedGeometryDeviceFormats(OglContext* gc, GLint* formats);

const char* glxcommonGetGeomCompressionVersion();

/// The client has no decompressor: it drops geometry that the server cannot take, without error.
GLenum glxcommonDecompressGeom(OglContext* gc, GLenum format, Bytes data);

// Slot functions. The quality setters need the context to have a `compressedGeomState`.

void glxcommonCompressedVertexQualityQOR(OglContext* gc, GLfloat quality);
void glxcommonCompressedNormalQualityQOR(OglContext* gc, GLfloat quality);
void glxcommonCompressedColorQualityQOR(OglContext* gc, GLfloat quality);
void glxcommonCompressedTextureCoordQualityQOR(OglContext* gc, GLfloat quality);
const GLubyte* glxcommonCompressedGeometryFormatVersionQOR(OglContext* gc, GLenum format);

/// The client has no compressor either, so these two do nothing.
void glxcommonBeginCompressedGeometryQOR(OglContext* gc, GLenum format);
GLint glxcommonEndCompressedGeometryQOR(OglContext* gc, void*, void*, void*, void*, void*, void*,
                                        void*);

}  // namespace qor
