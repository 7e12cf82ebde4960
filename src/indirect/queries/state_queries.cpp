/*
 * Decides for each state query whether the client or the server answers it. What the client itself
 * holds, such as the enable of a vertex array, is given at once. The other pnames of glGet* go
 * through askServer(), which rewrites the question, puts the client's value in place of the
 * server's, or passes both through. Errors are held on both sides, and cglxiGetError() hands out
 * the client's before it asks for the server's.
 */
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "indirect/matrix.h"
#include "indirect/parameter_counts.h"
#include "indirect/queries/client_values.h"
#include "indirect/queries/forms.h"
#include "indirect/queries/geometry_values.h"
#include "indirect/queries/object_sizes.h"
#include "indirect/queries/queries.h"
#include "indirect/queries/strings.h"

namespace qor {
namespace {

constexpr uint8_t kIsEnabled = 140;

template <typename T>
T convertedTo(GLint value) {
    // A plain cast of 256 to a one-byte GLboolean would give 0, which reads as GL_FALSE.
    return static_cast<T>(std::is_same_v<T, GLboolean> ? value != 0 : value);
}

// askServer() requests the plain matrix and transposes the reply, so the server need not know the
// transposed pnames.
std::optional<GLenum> matrixTransposedBy(GLenum pname) {
    switch (pname) {
        case GL_TRANSPOSE_MODELVIEW_MATRIX: return GL_MODELVIEW_MATRIX;
        case GL_TRANSPOSE_PROJECTION_MATRIX: return GL_PROJECTION_MATRIX;
        case GL_TRANSPOSE_TEXTURE_MATRIX: return GL_TEXTURE_MATRIX;
        case GL_TRANSPOSE_COLOR_MATRIX: return GL_COLOR_MATRIX;
        default: return std::nullopt;
    }
}

/// A list has as many values as the state variable that counts it.
std::optional<GLenum> countPnameOf(GLenum pname) {
    switch (pname) {
        case GL_COMPRESSED_TEXTURE_FORMATS: return GL_NUM_COMPRESSED_TEXTURE_FORMATS;
        case GL_COMPRESSED_GEOM_FORMATS_QORX: return GL_NUM_COMPRESSED_GEOM_FORMATS_QORX;
        case GL_COMPRESSED_GEOM_ATTRIBUTES_QORX: return GL_NUM_COMPRESSED_GEOM_ATTRIBUTES_QORX;
        default: return std::nullopt;
    }
}

/// The client's value for a pname that the server knows too, but not the value of.
template <typename T>
std::optional<GLint> overridingValue(const ClientState& state, GLenum pname) {
    if (auto value = clientValue(state, pname)) return value;
    if (std::is_same_v<T, GLint>) return arrayBufferBinding(state.clientArrays, pname);
    return std::nullopt;
}

/// Some servers answer glGet for these with no value and no error, yet know them in glIsEnabled.
bool isOverlookedCapability(const OglContext* gc, GLenum pname) {
    return !recordOf(gc).server.isQor &&
           (pname == GL_COLOR_LOGIC_OP || pname == GL_POLYGON_OFFSET_POINT ||
            pname == GL_POLYGON_OFFSET_LINE || pname == GL_POLYGON_OFFSET_FILL);
}

// `T` must be the type in which the server answers `opcode`, since values are copied without
// conversion. A client's override still costs a round trip: it is stored only when the server
// returned a value, so a refused query leaves `values` alone.
template <typename T>
void askServer(OglContext* gc, SingleOpcode opcode, GLenum pname, T* values) {
    if (const auto plainPname = matrixTransposedBy(pname)) {
        T matrix[kMatrixSize];
        // The reply goes into a local array first, so that a refusal or a short reply leaves the
        // caller's matrix as it was.
        if (askValues(gc, opcode, {*plainPname}, matrix, kMatrixSize) != kMatrixSize) return;
        std::ranges::copy(transposed(matrix), values);
    } else if (const auto value = overridingValue<T>(*gc->clientState, pname)) {
        // The server still says whether the query is allowed now.
        if (askValues(gc, opcode, {pname}, values, 1) > 0) *values = convertedTo<T>(*value);
    } else if (const auto countPname = countPnameOf(pname)) {
        // A server may claim more values than the list has, and the caller has room for no more.
        askObjectValues(
            gc, opcode, {pname}, values,
            [&](ObjectQuery& query) { askListLength(query, *countPname); }, listLength);
    } else if (askValues(gc, opcode, {pname}, values, capacityFor(pvglGetFloatv_size(pname))) ==
                   0 &&
               isOverlookedCapability(gc, pname)) {
        // glIsEnabled answers in the reply's result, not among its values, so the answer still has
        // to be converted: a result of 1 becomes 1.0 for glGetDoublev.
        SingleRequest request(gc, single(kIsEnabled), {pname});
        const Reply reply = request.awaitReply();
        if (reply) *values = static_cast<GLboolean>(reply.fields<SingleReply>().result);
    }
}

template <uint8_t Opcode, typename T>
void cglxiGet(OglContext* gc, GLenum pname, T* values) {
    const ClientState& state = *gc->clientState;
    if (pname == GL_CLIENT_ATTRIB_STACK_DEPTH) {
        *values = convertedTo<T>(static_cast<GLint>(state.clientAttribStack.depth));
    } else if (const auto enabled = arrayEnabled(state.clientArrays, pname)) {
        *values = *enabled;
    } else if (isClientGeometryPname(gc, pname)) {
        getGeometryValues(gc, pname, values);
    } else {
        askServer(gc, single(Opcode), pname, values);
    }
}

template <uint8_t Opcode>
GLboolean cglxiIsEnabled(OglContext* gc, GLenum cap) {
    if (!recordOf(gc).currentDisplay) return GL_FALSE;
    if (const auto enabled = arrayEnabled(gc->clientState->clientArrays, cap)) return *enabled;
    if (isClientGeometryPname(gc, cap)) return isGeometryFeatureEnabled(gc, cap);
    // A failed request gives 0, which is GL_FALSE.
    return static_cast<GLboolean>(askResult(gc, single(Opcode), {cap}));
}

void cglxiGetPointerv(OglContext* gc, GLenum pname, void** result) {
    if (!recordOf(gc).currentDisplay) return;
    if (const auto pointer = clientPointer(gc, pname)) {
        *result = const_cast<void*>(*pointer);
    } else {
        // `*result` keeps what it had.
        recordError(gc, GL_INVALID_ENUM);
    }
}

/// An error that the client has found hides the server's until the next call.
template <uint8_t Opcode>
GLenum cglxiGetError(OglContext* gc) {
    const GLenum error = std::exchange(gc->clientState->pendingError, GL_NO_ERROR);
    if (error != GL_NO_ERROR) return error;
    // The request below takes the server's error away, so the flag is lowered with it. It must
    // stay as it is on the early return above, where the server has not been asked.
    recordOf(gc).beginEnd.serverHoldsError = false;
    return askResult(gc, single(Opcode), {});
}

}  // namespace

void installStateQueries(ProcTable& table) {
    // `T` follows from the type of each slot, and only the opcode is written by hand. The two must
    // match: the opcode of another type would have its values copied at the wrong width.
    table.GetBooleanv = cglxiGet<112>;
    table.GetIntegerv = cglxiGet<kGetIntegerv>;
    table.GetFloatv = cglxiGet<116>;
    table.GetDoublev = cglxiGet<114>;
    table.IsEnabled = cglxiIsEnabled<kIsEnabled>;
    table.GetPointerv = cglxiGetPointerv;
    table.GetError = cglxiGetError<115>;
    table.GetString = cglxiGetString;
}

}  // namespace qor
