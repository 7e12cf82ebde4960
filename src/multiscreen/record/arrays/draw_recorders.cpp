/*
 * Turns draws from vertex arrays into entries for the screens. Array, indexed and mesh draws check
 * their arguments and reduce their elements to an ElementSequence, which recordDraw() records in
 * batches where it fits and otherwise emits through the recorders. An indexed draw whose indices
 * and enabled arrays all lie in buffer objects takes neither way and is recorded as the command
 * itself.
 */
#include "multiscreen/record/arrays/draw_recorders.h"

#include "base/heap.h"
#include "multiscreen/record/arrays/array_recorders.h"
#include "multiscreen/record/arrays/vertex_batches.h"
#include "multiscreen/record/query_recorders.h"
#include "multiscreen/record/recorders.h"
#include "multiscreen/record/recording_tables.h"
#include "state/element_emitter.h"

namespace qor {
namespace {

ElementReceiver recordersOf(OglContext* gc) {
    ElementReceiver recorders{{gc, &xiMt_ProcTable, &xiMt_PrimTable},
                              xiPut<Opcode::ArrayElementServerQOR>};
    recorders.ignoredArrays = bitOf(ArrayId::Attrib);  // attribute 0 would be a second vertex
    return recorders;
}

void recordDraw(OglContext* gc, GLenum mode, const ElementSequence& elements) {
    const ClientArrayState& arrays = currentArrays(gc);
    // Judged before the first entry, so that a refused draw leaves no part of a primitive in the
    // stream.
    if (readsNull(arrays, elements)) return refuse(gc, GL_INVALID_VALUE);

    if (fitsBatches(streamOf(gc), arrays, mode, elements.size())) {
        recordBatches(streamOf(gc), arrays, mode, elements);
    } else {
        emitPrimitive(recordersOf(gc), arrays, mode, elements);
    }
}

void recordIndexed(OglContext* gc, GLenum mode, GLsizei count, GLenum type, const void* indices) {
    const std::optional<ElementSequence> elements = ElementSequence::indexed(type, indices, count);
    if (!elements) return refuse(gc, GL_INVALID_ENUM);
    recordDraw(gc, mode, *elements);
}

}  // namespace

void xiPut_ArrayElement(OglContext* gc, GLint element) {
    const ClientArrayState& arrays = currentArrays(gc);
    if (isAnyArrayMissing(arrays)) return refuse(gc, GL_INVALID_VALUE);
    emitElement(recordersOf(gc), arrays, element);
}

void xiPut_DrawArrays(OglContext* gc, GLenum mode, GLint first, GLsizei count) {
    if (count < 0) return refuse(gc, GL_INVALID_VALUE);
    recordDraw(gc, mode, ElementSequence::range(first, count));
}

void xiPut_MultiDrawArraysEXT(OglContext* gc, GLenum mode, const GLint* firsts,
                              const GLsizei* counts, GLsizei primitiveCount) {
    if (primitiveCount > 0 && (!firsts || !counts)) return refuse(gc, GL_INVALID_VALUE);
    // Each draw is judged alone: with counts {3, -1, 4} the second is refused for its count, and
    // the third is still tried.
    for (GLsizei i = 0; i < primitiveCount; ++i) xiPut_DrawArrays(gc, mode, firsts[i], counts[i]);
}

void xiPut_DrawElements(OglContext* gc, GLenum mode, GLsizei count, GLenum type,
                        const void* indices) {
    if (count < 0) return refuse(gc, GL_INVALID_VALUE);

    const auto buffer = static_cast<GLint>(currentElementBuffer(gc));
    if (!buffer) return recordIndexed(gc, mode, count, type, indices);

    const ClientArrayState& arrays = currentArrays(gc);
    // The screens then need nothing from the application's memory. With arrays 0b101 enabled and
    // only 0b001 in buffers the masks differ, and the recorder has to read the elements itself.
    if (enabledArraysInBuffers(arrays) == arrays.enableMask) {
        return xiPut<Opcode::DrawElements>(gc, mode, count, type, indices);
    }
    const HeapPtr<GLint[]> fetched = allocateArray<GLint>(count);
    if (!fetched) return refuse(gc, GL_OUT_OF_MEMORY);
    // The recorder must know the indices to pick elements from the application's arrays. They
    // arrive as 32-bit values whatever `type` was, hence GL_UNSIGNED_INT below.
    xiPut_Query<&ProcTable::GetIndicesArrayQOR>(gc, buffer, count, type, bufferOffsetOf(indices),
                                                fetched.get());
    recordIndexed(gc, mode, count, GL_UNSIGNED_INT, fetched.get());
}

void xiPut_DrawRangeElements(OglContext* gc, GLenum mode, GLuint start, GLuint end, GLsizei count,
                             GLenum type, const void* indices) {
    // Only the order of the range is checked; an index outside it is drawn like any other.
    if (end < start) return refuse(gc, GL_INVALID_VALUE);
    xiPut_DrawElements(gc, mode, count, type, indices);
}

void xiPut_DrawMeshArraysQOR(OglContext* gc, GLenum mode, GLint first, GLsizei count,
                             GLsizei width) {
    const std::optional<GLenum> stripMode = stripModeOf(mode);
    // A mode without a strip mode records nothing and raises no error, even if count or width is
    // invalid too.
    if (!stripMode) return;
    if (!isValidMesh(count, width)) return refuse(gc, GL_INVALID_VALUE);
    recordDraw(gc, *stripMode, ElementSequence::mesh(first, count, width));
}

}  // namespace qor
