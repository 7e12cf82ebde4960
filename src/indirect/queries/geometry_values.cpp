/*
 * Answers the value and enable queries of compressed geometry from state held in the context, for
 * servers that leave part of it to the client. isClientGeometryPname() is the coarse test, by
 * range and by whether the server lacks either protocol. clientKnows() then decides for the single
 * pname, and one that it refuses records GL_INVALID_ENUM. The two lists are written by common
 * helpers, and other values pass through scalarValue() as a GLfloat before they take the caller's
 * type.
 */
#include "indirect/queries/geometry_values.h"

#include "indirect/queries/strings.h"
#include "state/compressed_geometry.h"

namespace qor {
namespace {

// The pnames come in two runs. A server takes over the first with the newer commands, and the
// second with the attributes.
constexpr GLenum kFirstGeometryPname = GL_NUM_COMPRESSED_GEOM_FORMATS_QORX;
constexpr GLenum kFeaturePname = 0x8606;  ///< The last of its run, and always off in the client.
constexpr GLenum kFirstAttributePname = 0x860C;
constexpr GLenum kFirstDevicePname = 0x8611;
constexpr GLenum kLastAttributePname = 0x8613;

// The pnames between the runs, 0x8607 to 0x860B, belong to neither and are refused whatever the
// server has. The outer bounds are not checked here, so getGeometryValues() relies on
// isClientGeometryPname() having passed the pname.
bool clientKnows(const GeometryProtocol& protocol, GLenum pname) {
    if (pname <= kFeaturePname) return !protocol.newGeomProtocol;
    return pname >= kFirstAttributePname && !protocol.serverGeomAttributes;
}

GLfloat scalarValue(const OglContext* gc, GLenum pname) {
    const CompressedGeomState& state = *gc->compressedGeomState;
    // 0x8611 to 0x8613 become the indices 0 to 2, so 0x8612 reads element 1.
    if (pname >= kFirstDevicePname) {
        return static_cast<GLfloat>(gc->compressedGeomValues[pname - kFirstDevicePname]);
    }
    switch (pname) {
        case GL_NUM_COMPRESSED_GEOM_FORMATS_QORX: return glxcommonCompressedGeometryFormatCount();
        case GL_COMPRESSED_VERTEX_QUALITY_QORX: return state.vertexQuality;
        case GL_COMPRESSED_NORMAL_QUALITY_QORX: return state.normalQuality;
        case GL_COMPRESSED_COLOR_QUALITY_QORX: return state.colorQuality;
        case GL_COMPRESSED_TEXTURE_COORD_BITS_QORX: return static_cast<GLfloat>(state.texCoordBits);
        case GL_MAX_COMPRESSED_GEOM_ATTRIBUTES_QORX: return CompressedGeomState::kMaxAttributes;
        case GL_NUM_COMPRESSED_GEOM_ATTRIBUTES_QORX:
            return static_cast<GLfloat>(state.attributeCount);
        // kFeaturePname ends up here, and 0 says that it is off.
        default: return 0;
    }
}

}  // namespace

bool isClientGeometryPname(OglContext* gc, GLenum pname) {
    if (pname < kFirstGeometryPname || pname > kLastAttributePname) return false;
    const GeometryProtocol& protocol = geometryProtocolOf(gc);
    return !(protocol.newGeomProtocol && protocol.serverGeomAttributes);
}

template <typename T>
void getGeometryValues(OglContext* gc, GLenum pname, T* values) {
    // A refused pname leaves `values` as it was.
    if (!clientKnows(recordOf(gc).geometryProtocol, pname)) {
        recordError(gc, GL_INVALID_ENUM);
    } else if (pname == GL_COMPRESSED_GEOM_FORMATS_QORX) {
        glxcommonCompressedGeometryFormats(values);
    } else if (pname == GL_COMPRESSED_GEOM_ATTRIBUTES_QORX) {
        glxcommonGetCompressedGeomAttributes(*gc->compressedGeomState, values);
    } else {
        *values = geomValueAs<T>(scalarValue(gc, pname));
    }
}

// The template's body is visible only here, so a type without a line below would not link.
template void getGeometryValues(OglContext*, GLenum, GLboolean*);
template void getGeometryValues(OglContext*, GLenum, GLint*);
template void getGeometryValues(OglContext*, GLenum, GLfloat*);
template void getGeometryValues(OglContext*, GLenum, GLdouble*);

GLboolean isGeometryFeatureEnabled(OglContext* gc, GLenum pname) {
    if (pname != kFeaturePname || !clientKnows(recordOf(gc).geometryProtocol, pname)) {
        recordError(gc, GL_INVALID_ENUM);
    }
    // This is both the feature's true answer and what goes with an error.
    return GL_FALSE;
}

}  // namespace qor
