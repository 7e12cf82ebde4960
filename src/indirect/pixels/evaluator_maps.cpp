/*
 * Encodes the four evaluator-map commands. Each hands its grid to sendMap(), along with the fixed
 * fields already in wire order. sendMap() checks the arguments and sends the control points as
 * variable-length data, taken straight from the application's array when they lie packed there and
 * gathered by pvglFillMap() otherwise.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "indirect/data_sizes.h"
#include "indirect/pixels/pixel_encoders.h"
#include "indirect/unsized_call.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

constexpr RenderOpcode kMap1d = 143;
constexpr RenderOpcode kMap1f = 144;
constexpr RenderOpcode kMap2d = 145;
constexpr RenderOpcode kMap2f = 146;

/// One direction of a grid of control points. The stride counts values.
struct Axis {
    GLint stride;
    GLint order;
};

/// A one-dimensional map is a grid of one row, with a stride that suits any target.
constexpr Axis kSingleRow{4, 1};

template <typename T>
void pvglFillMap(GLint k, Axis u, Axis v, const T* points, std::byte* to) {
    // The v index runs fastest: a grid of 2 by 3 goes out as (0,0), (0,1), (0,2), (1,0) and so on,
    // whichever stride is larger.
    for (std::ptrdiff_t i = 0; i < u.order; ++i) {
        for (std::ptrdiff_t j = 0; j < v.order; ++j) {
            to = storeField(to, std::span(points + i * u.stride + j * v.stride, k));
        }
    }
}

template <typename T>
void sendMap(OglContext* gc, RenderOpcode opcode, GLenum target, Axis u, Axis v, const T* points,
             Bytes fields) {
    const GLint k = pvglEvalComputeK(target);
    if (k == 0) {
        recordError(*gc->clientState, GL_INVALID_ENUM);
        return;
    }
    if (u.stride < k || v.stride < k || u.order < 1 || v.order < 1 || !points) {
        recordError(*gc->clientState, GL_INVALID_VALUE);
        return;
    }
    const bool isSurface = opcode == kMap2d || opcode == kMap2f;
    const bool isSurfaceTarget = target >= GL_MAP2_COLOR_4;
    // A mismatch of command and target stops here only if refuseUnsizedCall() returns true;
    // otherwise the map is sent.
    if (isSurface != isSurfaceTarget && refuseUnsizedCall(gc, GL_INVALID_ENUM)) return;

    const CheckedSize size = CheckedSize(k) * u.order * v.order * sizeof(T);
    // For points of three values and a v order of 4, packed means a v stride of 3 and a u stride
    // of 12. A single row has no next one, so its u stride doesn't matter. The product is 64-bit
    // because a large order would overflow GLint.
    const bool dense = v.stride == k && (u.order == 1 || u.stride == int64_t{k} * v.order);
    const auto gather = [&](std::byte* to) { pvglFillMap(k, u, v, points, to); };
    sendVariableCommand(
        gc, opcode, fields,
        dense ? CommandData::at(points, size) : CommandData::writtenBy(size, gather));
}

void cglxiMap1d(OglContext* gc, GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                const GLdouble* points) {
    sendMap(gc, kMap1d, target, kSingleRow, {stride, order}, points,
            commandFields(u1, u2, target, order));
}

void cglxiMap1f(OglContext* gc, GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                const GLfloat* points) {
    sendMap(gc, kMap1f, target, kSingleRow, {stride, order}, points,
            commandFields(target, u1, u2, order));
}

void cglxiMap2d(OglContext* gc, GLenum target, GLdouble u1, GLdouble u2, GLint ustride,
                GLint uorder, GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                const GLdouble* points) {
    // The doubles lead and the integers follow, unlike the float form, which keeps the argument
    // order. Neither sends the strides, as the points travel packed.
    sendMap(gc, kMap2d, target, {ustride, uorder}, {vstride, vorder}, points,
            commandFields(u1, u2, v1, v2, target, uorder, vorder));
}

void cglxiMap2f(OglContext* gc, GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
    sendMap(gc, kMap2f, target, {ustride, uorder}, {vstride, vorder}, points,
            commandFields(target, u1, u2, uorder, v1, v2, vorder));
}

}  // namespace

void installEvaluatorMaps(ProcTable& table) {
    table.Map1d = cglxiMap1d;
    table.Map1f = cglxiMap1f;
    table.Map2d = cglxiMap2d;
    table.Map2f = cglxiMap2f;
}

}  // namespace qor
