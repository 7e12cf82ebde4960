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

/// Chooses the command of each enabled array once, for any number of elements. An array whose type
/// and size have no command is passed over. `state` outlives the object.
class ElementEmitter {
public:
    using Command = void (*)(const GlxContextHeader&, GLuint selector, const std::byte* element);

    ElementEmitter(const ElementReceiver& receiver, const ClientArrayState& state);

    /// What glArrayElement does. The values are read now, and the vertex goes last.
    void emit(std::ptrdiff_t element) const;

    /// Begin, each of `elements`, End.
    void draw(GLenum mode, const ElementSequence& elements) const;

private:
    struct Step {
        const ClientArray* array;
        Command command;  ///< Null for an array in a buffer object.
        GLuint selector;  ///< The texture unit's enumerant or the attribute's index.
        ArrayId id;
    };

    void addStep(ArrayId id);

    ElementReceiver receiver_;
    const ClientArrayState& state_;
    Step steps_[kClientArrayCount];
    unsigned stepCount_ = 0;
};

}  // namespace qor
