// Turns array elements into the per-vertex commands that they stand for.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "glcore/ogl_context.h"
#include "state/client_arrays.h"
#include "state/element_sequence.h"

namespace qor {

/// Who receives the commands, and the few points on which receivers differ.
struct ElementReceiver : GlxContextHeader {
    /// Takes the element of an array that lives in a buffer object.
    decltype(PrimTable::ArrayElementServerQOR) elementInBuffer;
    /// The bits of arrays that count as disabled.
    uint64_t ignoredArrays = 0;
    /// Colour indices of type GL_UNSIGNED_BYTE go to Indexs rather than Indexub.
    bool widensByteIndices = false;
};

/// An array in a buffer object, as the commands that draw from one describe it.
struct ArrayInBuffer {
    ArrayInBuffer(const ClientArrayState& state, ArrayId id);

    GLint identifier;
    GLint buffer;
    GLint offset;
    GLint type;  ///< 0 for edge flags.
    GLint size;  ///< 0 for edge flags and colour indices.
};

/// Whether the application has passed NULL for indices or an array that this draw must read.
inline bool readsNull(const ClientArrayState& state, const ElementSequence& elements) {
    return elements.isMissing() || (elements.size() > 0 && isAnyArrayMissing(state));
}

/// What glArrayElement does: one command for each enabled array, the vertex last, with the values
/// as they are now. An array whose type and size have no command is passed over.
void emitElement(const ElementReceiver& receiver, const ClientArrayState& state,
                 std::ptrdiff_t element);

/// Begin, the same for each of `elements`, End.
void emitPrimitive(const ElementReceiver& receiver, const ClientArrayState& state, GLenum mode,
                   const ElementSequence& elements);

}  // namespace qor
