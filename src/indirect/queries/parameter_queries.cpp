#include "indirect/data_sizes.h"
#include "indirect/parameter_counts.h"
#include "indirect/queries/forms.h"
#include "indirect/queries/object_sizes.h"
#include "indirect/queries/queries.h"

namespace qor {
namespace {

template <uint8_t Opcode>
void cglxiGetClipPlane(OglContext* gc, GLenum plane, GLdouble* equation) {
    const WritableBytes coefficients = std::as_writable_bytes(std::span(equation, 4));
    SingleRequest request(gc, single(Opcode), {plane});
    Reply reply = request.awaitReply();
    if (reply.remaining() == coefficients.size()) static_cast<void>(reply.read(coefficients));
}

/// The pnames that can be set, and one that can only be asked for.
GLint texParameterCount(GLenum pname) {
    return pname == GL_TEXTURE_RESIDENT ? 1 : pvglTexParameterfv_size(pname);
}

// A server has to size the answer about a map first, and some crash on a map that doesn't exist.

/// The coefficients are as many as the map has, which only the server knows. GL_ORDER and
/// GL_DOMAIN have as many values as the map has dimensions, and twice as many.
template <uint8_t Opcode, typename T>
void cglxiGetMap(OglContext* gc, GLenum target, GLenum query, T* values) {
    const bool known = pvglEvalComputeK(target) > 0 && query >= GL_COEFF && query <= GL_DOMAIN;
    if (!known) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    if (query == GL_COEFF) {
        askObjectValues(
            gc, single(Opcode), {target, query}, values,
            [&](ObjectQuery& sized) { askMapCoefficientCount(sized, target); },
            [&](const ObjectQuery& sized) { return mapCoefficientCount(sized, target); });
        return;
    }
    const std::size_t dimensions = mapDimensionsOf(target);
    askValues(gc, single(Opcode), {target, query}, values,
              query == GL_ORDER ? dimensions : 2 * dimensions);
}

template <uint8_t Opcode, typename T>
void cglxiGetPixelMap(OglContext* gc, GLenum map, T* values) {
    const bool known = map >= GL_PIXEL_MAP_I_TO_I && map <= GL_PIXEL_MAP_A_TO_A;
    if (!known) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    askObjectValues(
        gc, single(Opcode), {map}, values,
        [&](ObjectQuery& sized) { askListLength(sized, pixelMapSizePname(map)); }, listLength);
}

template <uint8_t Opcode, typename T>
void cglxiGetTexLevelParameter(OglContext* gc, GLenum target, GLint level, GLenum pname,
                               T* values) {
    askValues(gc, single(Opcode), {target, level, pname}, values, 1);
}

template <uint8_t Opcode, uint32_t Code, auto& Count = oneValue, typename T>
void getImagingParameter(OglContext* gc, GLenum target, GLenum pname, T* values) {
    askValues(gc, imagingQuery(gc, Opcode, Code), {target, pname}, values,
              capacityFor(Count(pname)));
}

/// The value is in the reply's header, whatever count the reply gives.
template <uint32_t Code, typename T>
void cglxiGetPixelTransformParameter(OglContext* gc, GLenum target, GLenum pname, T* value) {
    SingleRequest request(gc, vendorPrivateWithReply(Code), {target, pname});
    const auto fields = request.awaitReply().fields<SingleReply>();
    if (fields.count > 0) *value = load<T>(fields.values);
}

/// Each row has the single's opcode, then the vendor code for servers before GLX 1.3. The integer
/// forms of three size the images of their objects too.
void installImagingQueries(ProcTable& table) {
    table.GetColorTableParameterfv =
        getImagingParameter<148, 4099, pvglColorTableParameterfvSGI_size>;
    table.GetColorTableParameteriv =
        getImagingParameter<kColorTableParameteriv.opcode, kColorTableParameteriv.vendorCode,
                            pvglColorTableParameterivSGI_size>;
    table.GetConvolutionParameterfv = getImagingParameter<151, 2, pvglConvolutionParameterfv_size>;
    table.GetConvolutionParameteriv =
        getImagingParameter<kConvolutionParameteriv.opcode, kConvolutionParameteriv.vendorCode,
                            pvglConvolutionParameteriv_size>;
    table.GetHistogramParameterfv = getImagingParameter<155, 6>;
    table.GetHistogramParameteriv =
        getImagingParameter<kHistogramParameteriv.opcode, kHistogramParameteriv.vendorCode>;
    table.GetMinmaxParameterfv = getImagingParameter<158, 9>;
    table.GetMinmaxParameteriv = getImagingParameter<159, 10>;
}

}  // namespace

void installParameterQueries(ProcTable& table) {
    table.GetClipPlane = cglxiGetClipPlane<113>;
    table.GetLightfv = getParameter<118, pvglLightfv_size>;
    table.GetLightiv = getParameter<119, pvglLightiv_size>;
    table.GetMapdv = cglxiGetMap<120>;
    table.GetMapfv = cglxiGetMap<121>;
    table.GetMapiv = cglxiGetMap<122>;
    table.GetMaterialfv = getParameter<123, pvglMaterialfv_size>;
    table.GetMaterialiv = getParameter<124, pvglMaterialiv_size>;
    table.GetPixelMapfv = cglxiGetPixelMap<125>;
    table.GetPixelMapuiv = cglxiGetPixelMap<126>;
    table.GetPixelMapusv = cglxiGetPixelMap<127>;
    table.GetTexEnvfv = getParameter<130, pvglTexEnvfv_size>;
    table.GetTexEnviv = getParameter<131, pvglTexEnviv_size>;
    table.GetTexGendv = getParameter<132, pvglTexGendv_size>;
    table.GetTexGenfv = getParameter<133, pvglTexGenfv_size>;
    table.GetTexGeniv = getParameter<134, pvglTexGeniv_size>;
    table.GetTexParameterfv = getParameter<136, texParameterCount>;
    table.GetTexParameteriv = getParameter<137, texParameterCount>;
    table.GetTexLevelParameterfv = cglxiGetTexLevelParameter<138>;
    table.GetTexLevelParameteriv = cglxiGetTexLevelParameter<139>;
    table.GetPixelTransformParameterfvEXT = cglxiGetPixelTransformParameter<0x803>;
    table.GetPixelTransformParameterivEXT = cglxiGetPixelTransformParameter<0x804>;
    installImagingQueries(table);
}

}  // namespace qor
