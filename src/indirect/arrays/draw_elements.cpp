/*
 * Turns indexed draws, mesh draws and single array elements into immediate-mode commands for an
 * indirect context. The entry points check their arguments first. Indices that lie in a bound
 * element buffer are then fetched back into client memory, so that they take the same path as the
 * caller's own. All draws meet in sendElements, which looks for NULL arrays and passes the
 * sequence to emitPrimitive with the encoders of the indirect tables, while cglxiArrayElement
 * emits its one element directly.
 */
#include "indirect/arrays/draw_elements.h"

#include "base/heap.h"
#include "indirect/arrays/buffer_objects.h"
#include "indirect/indirect_tables.h"
#include "indirect/render_command.h"
#include "state/context_arrays.h"
#include "state/element_emitter.h"

namespace qor {
namespace {

constexpr RenderOpcode kArrayElementFromBuffer = 0x401F;

void refuse(OglContext* gc, GLenum error) { recordError(gc, error); }

void cglxiArrayElementServerQOR(OglContext* gc, GLint element, GLint array, GLint buffer,
                                GLint offset, GLint type, GLint size, GLint stride,
                                GLint reserved) {
    sendCommand(gc, kArrayElementFromBuffer, element, array, buffer, offset, type, size, stride,
                reserved);
}

ElementReceiver encodersOf(OglContext* gc) {
    ElementReceiver encoders{{gc, &__glIndirectTable, &__glIndirectPrimTable},
                             cglxiArrayElementServerQOR};
    encoders.widensByteIndices = true;
    return encoders;
}

void sendIndexed(OglContext* gc, GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::optional<ElementSequence> elements = ElementSequence::indexed(type, indices, count);
    // No sequence means a type that can't be an index type, so this is where the caller's own
    // indices get their type checked.
    if (!elements) return refuse(gc, GL_INVALID_ENUM);
    sendElements(gc, mode, *elements);
}

}  // namespace

void sendElements(OglContext* gc, GLenum mode, const ElementSequence& elements) {
    // This must come before emitPrimitive, so that a refused draw never leaves a Begin without its
    // End.
    if (readsNull(arraysOf(gc), elements)) return refuse(gc, GL_INVALID_VALUE);
    emitPrimitive(encodersOf(gc), arraysOf(gc), mode, elements);
}

void cglxiArrayElement(OglContext* gc, GLint element) {
    if (isAnyArrayMissing(arraysOf(gc))) return refuse(gc, GL_INVALID_VALUE);
    emitElement(encodersOf(gc), arraysOf(gc), element);
}

void cglxiDrawElements(OglContext* gc, GLenum mode, GLsizei count, GLenum type,
                       const void* indices) {
    if (count < 0) return refuse(gc, GL_INVALID_VALUE);
    if (!arraysOf(gc).enableMask) return;

    const GLuint buffer = boundBuffer(gc, GL_ELEMENT_ARRAY_BUFFER_BINDING);
    if (!buffer) return sendIndexed(gc, mode, count, type, indices);

    // The elements read this array while they are sent, so it has to live until sendIndexed
    // returns.
    const HeapPtr<GLuint[]> fetched = allocateArray<GLuint>(count);
    if (!fetched) return refuse(gc, GL_OUT_OF_MEMORY);
    // With a buffer bound, `indices` is an offset into it. The indices arrive as GLuint whatever
    // `type` was, so the draw below names GL_UNSIGNED_INT and uses the count that was returned.
    const GLsizei fetchedCount =
        cglxiGetIndicesArrayQOR(gc, buffer, count, type, bufferOffsetOf(indices), fetched.get());
    sendIndexed(gc, mode, fetchedCount, GL_UNSIGNED_INT, fetched.get());
}

void cglxiDrawRangeElements(OglContext* gc, GLenum mode, GLuint start, GLuint end, GLsizei count,
                            GLenum type, const void* indices) {
    // The range serves for this check alone: start 5 with end 4 is refused, and otherwise the draw
    // goes on without it.
    if (end < start) return refuse(gc, GL_INVALID_VALUE);
    cglxiDrawElements(gc, mode, count, type, indices);
}

void cglxiDrawMeshArraysQOR(OglContext* gc, GLenum mode, GLint first, GLsizei count,
                            GLsizei width) {
    const std::optional<GLenum> stripMode = stripModeOf(mode);
    if (!stripMode) return;
    if (!isValidMesh(count, width)) return refuse(gc, GL_INVALID_VALUE);
    if (!arraysOf(gc).enableMask) return;

    // The Qor server is asked before every draw by elements. A mesh has no indices to fetch.
    boundBuffer(gc, GL_ELEMENT_ARRAY_BUFFER_BINDING);
    sendElements(gc, *stripMode, ElementSequence::mesh(first, count, width));
}

}  // namespace qor
