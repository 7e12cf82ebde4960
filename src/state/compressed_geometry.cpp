/*
 * Keeps the client's record of geometry compression and answers questions about formats. The
 * quality setters differ only in the fields and the bit limit that they hand to setQuality, and
 * they reach their state through the context, so it has to be attached there first. The device
 * queries turn the version that the device reports into a number of formats. Decompressing, and
 * beginning or ending compression, change nothing.
 */
#include "state/compressed_geometry.h"

#include <cstdlib>

#include "base/checked_size.h"
#include "base/heap.h"

namespace qor {
namespace {

constexpr uint32_t kMaxBits = 16;
constexpr uint32_t kMaxNormalBits = 7;

/// Spreads the qualities from 0 to 1 over 1 to `maxBits` bits.
void setQuality(GLfloat& quality, uint32_t& bits, GLfloat wanted, uint32_t maxBits) {
    quality = wanted > 0 ? std::min(wanted, 1.0F) : 0;  // NaN counts as 0
    // The lowest quality still leaves one bit, and the fraction is cut off: with a limit of 16,
    // 0.5 gives 0.5 * 15 + 1 = 8.5, so 8 bits, and 1 gives 16.
    bits = static_cast<uint32_t>(double{quality} * (maxBits - 1) + 1);
}

const char* versionOf(GLenum format) {
    switch (format) {
        case kGeomFormat_1_0: return "1.0.2";
        case kGeomFormat_1_1: return "1.1.0";
        default: return " ";
    }
}

}  // namespace

CompressedGeomState* glxcommonInitCompressedGeomState() {
    // The caller owns the state from here on and gives it back through
    // glxcommonFreeCompressedGeomState.
    return allocate<CompressedGeomState>().release();
}

void glxcommonFreeCompressedGeomState(CompressedGeomState* state) { std::free(state); }

GLenum glxcommonSetCompressedGeomAttributes(CompressedGeomState& state, GLint first, GLint count,
                                            const GLfloat* values) {
    const CheckedSize end = CheckedSize(first) + count;
    // The end may equal the limit: 12 values from 500 end at 512 and fit, 13 do not. A refused
    // call leaves the state as it was.
    if (!end.atMost(CompressedGeomState::kMaxAttributes)) return GL_INVALID_VALUE;
    if (count > 0 && !values) return GL_INVALID_VALUE;

    std::copy_n(values, count, state.attributes + first);
    // The count never shrinks, so rewriting low attributes keeps the higher ones in what is
    // reported.
    state.attributeCount = std::max(state.attributeCount, static_cast<uint32_t>(end.value()));
    return GL_NO_ERROR;
}

GLint glxcommonCompressedGeometryDeviceFormatCount(OglContext* gc) {
    const char* text = gc->deviceGeomVersion ? gc->deviceGeomVersion(gc) : nullptr;
    const float version = text ? std::strtof(text, nullptr) : 0;
    // strtof stops at the second dot, so "1.0.2" reads as 1.0 and gives one format, while "1.1.0"
    // reads as 1.1 and gives two. Without a device function or a text the version is 0, which
    // gives none.
    if (version > 1) return 2;
    return version > 0 ? 1 : 0;
}

GLint glxcommonCompressedGeometryDeviceFormats(OglContext* gc, GLint* formats) {
    constexpr GLint kFormats[] = {kGeomFormat_1_0, kGeomFormat_1_1};
    const GLint count = glxcommonCompressedGeometryDeviceFormatCount(gc);
    // The order matters: a device with one format gets kGeomFormat_1_0.
    std::copy_n(kFormats, count, formats);
    return count;
}

const char* glxcommonGetGeomCompressionVersion() { return versionOf(kGeomFormat_1_0); }

GLenum glxcommonDecompressGeom(OglContext*, GLenum, Bytes) { return GL_NO_ERROR; }

void glxcommonCompressedVertexQualityQOR(OglContext* gc, GLfloat quality) {
    CompressedGeomState& state = *gc->compressedGeomState;
    setQuality(state.vertexQuality, state.vertexBits, quality, kMaxBits);
}

void glxcommonCompressedNormalQualityQOR(OglContext* gc, GLfloat quality) {
    CompressedGeomState& state = *gc->compressedGeomState;
    setQuality(state.normalQuality, state.normalBits, quality, kMaxNormalBits);
}

void glxcommonCompressedColorQualityQOR(OglContext* gc, GLfloat quality) {
    CompressedGeomState& state = *gc->compressedGeomState;
    setQuality(state.colorQuality, state.colorBits, quality, kMaxBits);
}

void glxcommonCompressedTextureCoordQualityQOR(OglContext* gc, GLfloat quality) {
    CompressedGeomState& state = *gc->compressedGeomState;
    setQuality(state.texCoordQuality, state.texCoordBits, quality, kMaxBits);
}

const GLubyte* glxcommonCompressedGeometryFormatVersionQOR(OglContext*, GLenum format) {
    return reinterpret_cast<const GLubyte*>(versionOf(format));
}

void glxcommonBeginCompressedGeometryQOR(OglContext*, GLenum) {}

GLint glxcommonEndCompressedGeometryQOR(OglContext*, void*, void*, void*, void*, void*, void*,
                                        void*) {
    return 0;
}

}  // namespace qor
