// The control points of evaluators, which travel without the gaps that the caller may have.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "indirect/commands/commands.h"
#include "indirect/data_sizes.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

/// One direction of a grid of control points. The stride counts values.
struct Axis {
    GLint stride;
    GLint order;
};

// Writes k values for each point, with v running fastest, and steps over the gaps. For k = 3, u =
// {12, 2} and v = {4, 2} the points are read from values 0, 4, 12 and 16, and 12 values are
// written.
template <typename T>
void pvglFillMap(GLint k, Axis u, Axis v, const T* points, std::byte* to) {
    // The counters are ptrdiff_t so that the products with the strides aren't computed in GLint,
    // where a large grid could overflow.
    for (std::ptrdiff_t i = 0; i < u.order; ++i) {
        for (std::ptrdiff_t j = 0; j < v.order; ++j) {
            to = storeField(to, std::span(points + i * u.stride + j * v.stride, k));
        }
    }
}

/// A curve has no `rows`: it is a grid of a single one.
template <typename T>
void sendMap(OglContext* gc, RenderOpcode opcode, GLenum target, std::optional<Axis> rows, Axis v,
             const T* points, Bytes fields) {
    const GLint k = pvglEvalComputeK(target);
    const Axis u = rows.value_or(Axis{k, 1});
    // A k of 0 marks an unknown target. It is tested first because a stride can't be judged
    // without k.
    if (k == 0) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    if (u.stride < k || v.stride < k || u.order < 1 || v.order < 1 || !points) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    // The core surface targets are numbered from GL_MAP2_COLOR_4 (0x0DB0), above those of curves
    // (0x0D90 to 0x0D98). This catches a known target that was given to the wrong one of Map1 and
    // Map2.
    const bool isSurfaceTarget = target >= GL_MAP2_COLOR_4;
    if (rows.has_value() != isSurfaceTarget) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }

    const CheckedSize size = CheckedSize(k) * u.order * v.order * sizeof(T);
    // Dense points can be sent from where they lie. With k = 4 and v = {4, 4} a row stride of 16
    // is dense, while 20 leaves gaps and needs pvglFillMap. A single row has no next one, so its
    // stride doesn't matter.
    const bool dense = v.stride == k && (u.order == 1 || u.stride == int64_t{k} * v.order);
    const auto gather = [&](std::byte* to) { pvglFillMap(k, u, v, points, to); };
    sendVariableCommand(
        gc, opcode, fields,
        dense ? CommandData::at(points, size) : CommandData::writtenBy(size, gather));
}

template <RenderOpcode Opcode>
void cglxiMap1d(OglContext* gc, GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                const GLdouble* points) {
    // The doubles go ahead of the target here, while the float form starts with the target. The
    // stride isn't sent, as the points travel packed.
    sendMap(gc, Opcode, target, std::nullopt, {stride, order}, points,
            commandFields(u1, u2, target, order));
}

template <RenderOpcode Opcode>
void cglxiMap1f(OglContext* gc, GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                const GLfloat* points) {
    sendMap(gc, Opcode, target, std::nullopt, {stride, order}, points,
            commandFields(target, u1, u2, order));
}

template <RenderOpcode Opcode>
void cglxiMap2d(OglContext* gc, GLenum target, GLdouble u1, GLdouble u2, GLint ustride,
                GLint uorder, GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                const GLdouble* points) {
    sendMap(gc, Opcode, target, Axis{ustride, uorder}, {vstride, vorder}, points,
            commandFields(u1, u2, v1, v2, target, uorder, vorder));
}

template <RenderOpcode Opcode>
void cglxiMap2f(OglContext* gc, GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
    sendMap(gc, Opcode, target, Axis{ustride, uorder}, {vstride, vorder}, points,
            commandFields(target, u1, u2, uorder, v1, v2, vorder));
}

}  // namespace

void installEvaluatorMaps(ProcTable& table) {
    table.Map1d = cglxiMap1d<143>;
    table.Map1f = cglxiMap1f<144>;
    table.Map2d = cglxiMap2d<145>;
    table.Map2f = cglxiMap2f<146>;
}

}  // namespace qor
