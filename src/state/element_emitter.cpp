/*
 * Turns array elements into immediate-mode calls on a receiver. Tables built at compile time map
 * an array's size and type to a function that copies one element and calls the matching slot.
 * forEachStep walks the enabled arrays kind by kind and yields a Step for each that can be
 * emitted, and takeStep carries it out, through that function or, for an array in a buffer object,
 * through the receiver's elementInBuffer. emitElement does both in one pass, while emitPrimitive
 * collects the steps once and repeats them for each element between Begin and End.
 */
#include "state/element_emitter.h"

#include <cstring>
#include <span>
#include <type_traits>

namespace qor {
namespace {

using Command = void (*)(const GlxContextHeader&, GLuint selector, const std::byte* element);

/// What one enabled array contributes to an element.
struct Step {
    const ClientArray* array;
    Command command;  ///< Null for an array in a buffer object.
    GLuint selector;  ///< The texture unit's enumerant or the attribute's index.
    ArrayId id;
};

// GL_NONE marks a component type without an enumerant. In a CommandFamily it would give an index
// far outside the table, which fails to compile because the families are constexpr.
template <typename T>
constexpr GLenum kTypeOf = GL_NONE;
// clang-format off
template <> constexpr GLenum kTypeOf<GLbyte> = GL_BYTE;
template <> constexpr GLenum kTypeOf<GLubyte> = GL_UNSIGNED_BYTE;
template <> constexpr GLenum kTypeOf<GLshort> = GL_SHORT;
template <> constexpr GLenum kTypeOf<GLushort> = GL_UNSIGNED_SHORT;
template <> constexpr GLenum kTypeOf<GLint> = GL_INT;
template <> constexpr GLenum kTypeOf<GLuint> = GL_UNSIGNED_INT;
template <> constexpr GLenum kTypeOf<GLfloat> = GL_FLOAT;
template <> constexpr GLenum kTypeOf<GLdouble> = GL_DOUBLE;
// clang-format on

/// A per-vertex command takes a value or a vector, perhaps behind a selector.
template <typename SlotPointer>
struct Signature;

// Takes a slot's type apart: a `const GLfloat*` parameter means a vector of GLfloat components, a
// plain GLfloat means a single value.
template <typename Parameter>
struct Signature<void (*PrimTable::*)(OglContext*, Parameter)> {
    using Component = std::remove_const_t<std::remove_pointer_t<Parameter>>;
    static constexpr bool kTakesVector = std::is_pointer_v<Parameter>;
    static constexpr bool kTakesSelector = false;
};

// Matches slots with a GLuint ahead of the data, such as a texture unit's enumerant or an
// attribute's index. The rest is inherited from the form without it.
template <typename Parameter>
struct Signature<void (*PrimTable::*)(OglContext*, GLuint, Parameter)>
    : Signature<void (*PrimTable::*)(OglContext*, Parameter)> {
    static constexpr bool kTakesSelector = true;
};

template <auto Slot>
using ComponentOf = typename Signature<decltype(Slot)>::Component;

// Reads Size components from the element and passes them to Slot. Component is normally the slot's
// own, but a caller may name a narrower type to read, which the call then converts.
template <auto Slot, int Size, typename Component = ComponentOf<Slot>>
void callWithElement(const GlxContextHeader& receiver, GLuint selector, const std::byte* element) {
    Component values[Size];  // aligned, which the element need not be
    std::memcpy(values, element, sizeof(values));

    const auto call = [&](auto argument) {
        if constexpr (Signature<decltype(Slot)>::kTakesSelector) {
            callSlot<Slot>(receiver, selector, argument);
        } else {
            callSlot<Slot>(receiver, argument);
        }
    };
    if constexpr (Signature<decltype(Slot)>::kTakesVector) {
        call(+values);
    } else {
        call(values[0]);
    }
}

/// The commands for one kind of array, by size and type.
class CommandFamily {
public:
    // Returns a copy with the slots added, so that calls can be chained and a second call for the
    // same size adds to its row. The column comes from the slot's component type: Vertex3fv lands
    // in row 2, column GL_FLOAT - GL_BYTE = 6.
    template <int Size, auto... Slots>
    constexpr CommandFamily with() const {
        CommandFamily family = *this;
        ((family.commands_[Size - 1][kTypeOf<ComponentOf<Slots>> - GL_BYTE] =
              callWithElement<Slots, Size>),
         ...);
        return family;
    }

    // The size must be 1 to 4 and the type between GL_BYTE and GL_DOUBLE, since both index the
    // table directly. Null means that no command fits.
    Command commandFor(const ClientArray& array) const {
        return commands_[array.size - 1][array.type - GL_BYTE];
    }

private:
    // A cell stays null unless a slot was registered for it, as do the columns between GL_FLOAT
    // and GL_DOUBLE.
    Command commands_[4][GL_DOUBLE - GL_BYTE + 1] = {};
};

using P = PrimTable;

// clang-format off
constexpr auto kVertex = CommandFamily()
    .with<2, &P::Vertex2sv, &P::Vertex2iv, &P::Vertex2fv, &P::Vertex2dv>()
    .with<3, &P::Vertex3sv, &P::Vertex3iv, &P::Vertex3fv, &P::Vertex3dv>()
    .with<4, &P::Vertex4sv, &P::Vertex4iv, &P::Vertex4fv, &P::Vertex4dv>();
constexpr auto kNormal = CommandFamily()
    .with<3, &P::Normal3bv, &P::Normal3sv, &P::Normal3iv, &P::Normal3fv, &P::Normal3dv>();
constexpr auto kColor = CommandFamily()
    .with<3, &P::Color3bv, &P::Color3sv, &P::Color3iv, &P::Color3fv, &P::Color3dv>()
    .with<3, &P::Color3ubv, &P::Color3usv, &P::Color3uiv>()
    .with<4, &P::Color4bv, &P::Color4sv, &P::Color4iv, &P::Color4fv, &P::Color4dv>()
    .with<4, &P::Color4ubv, &P::Color4usv, &P::Color4uiv>();
constexpr auto kSecondaryColor = CommandFamily()
    .with<3, &P::SecondaryColor3bv, &P::SecondaryColor3sv, &P::SecondaryColor3iv>()
    .with<3, &P::SecondaryColor3ubv, &P::SecondaryColor3usv, &P::SecondaryColor3uiv>()
    .with<3, &P::SecondaryColor3fv, &P::SecondaryColor3dv>();
constexpr auto kFogCoord = CommandFamily()
    .with<1, &P::FogCoordfv, &P::FogCoorddv>();
constexpr auto kIndex = CommandFamily()
    .with<1, &P::Indexub, &P::Indexs, &P::Indexi, &P::Indexf, &P::Indexd>();
constexpr auto kTexCoord = CommandFamily()
    .with<1, &P::TexCoord1s, &P::TexCoord1i, &P::TexCoord1f, &P::TexCoord1d>()
    .with<2, &P::TexCoord2sv, &P::TexCoord2iv, &P::TexCoord2fv, &P::TexCoord2dv>()
    .with<3, &P::TexCoord3sv, &P::TexCoord3iv, &P::TexCoord3fv, &P::TexCoord3dv>()
    .with<4, &P::TexCoord4sv, &P::TexCoord4iv, &P::TexCoord4fv, &P::TexCoord4dv>();
constexpr auto kMultiTexCoord = CommandFamily()
    .with<1, &P::MultiTexCoord1s, &P::MultiTexCoord1i, &P::MultiTexCoord1f, &P::MultiTexCoord1d>()
    .with<2, &P::MultiTexCoord2sv, &P::MultiTexCoord2iv, &P::MultiTexCoord2fv, &P::MultiTexCoord2dv>()
    .with<3, &P::MultiTexCoord3sv, &P::MultiTexCoord3iv, &P::MultiTexCoord3fv, &P::MultiTexCoord3dv>()
    .with<4, &P::MultiTexCoord4sv, &P::MultiTexCoord4iv, &P::MultiTexCoord4fv, &P::MultiTexCoord4dv>();
// Only shorts, floats and doubles have commands here, so an attribute array of type GL_INT, for
// example, is passed over unless it lies in a buffer object.
constexpr auto kAttrib = CommandFamily()
    .with<1, &P::VertexAttrib1sARB, &P::VertexAttrib1fARB, &P::VertexAttrib1dARB>()
    .with<2, &P::VertexAttrib2svARB, &P::VertexAttrib2fvARB, &P::VertexAttrib2dvARB>()
    .with<3, &P::VertexAttrib3svARB, &P::VertexAttrib3fvARB, &P::VertexAttrib3dvARB>()
    .with<4, &P::VertexAttrib4svARB, &P::VertexAttrib4fvARB, &P::VertexAttrib4dvARB>();
// GLboolean is the same C type as GLubyte, so this command is filed under GL_UNSIGNED_BYTE.
constexpr auto kEdgeFlag = CommandFamily()
    .with<1, &P::EdgeFlag>();
constexpr auto kReplacementCode = CommandFamily()
    .with<1, &P::ReplacementCodeubvQOR, &P::ReplacementCodeusvQOR, &P::ReplacementCodeuivQOR>();
// clang-format on

constexpr const CommandFamily& familyOf(ArrayId kind, unsigned number) {
    switch (kind) {
        case ArrayId::Vertex: break;
        case ArrayId::Normal: return kNormal;
        case ArrayId::Color: return kColor;
        case ArrayId::Index: return kIndex;
        // Unit 0 uses the plain commands, which take no selector. The other units need commands
        // that name the unit.
        case ArrayId::TexCoord: return number == 0 ? kTexCoord : kMultiTexCoord;
        case ArrayId::EdgeFlag: return kEdgeFlag;
        case ArrayId::ReplacementCode: return kReplacementCode;
        case ArrayId::Attrib: return kAttrib;
        case ArrayId::SecondaryColor: return kSecondaryColor;
        case ArrayId::FogCoord: return kFogCoord;
    }
    return kVertex;
}

template <ArrayId Kind>
Command commandFor(const ElementReceiver& receiver, const ClientArray& array, unsigned number) {
    // One byte is read and widened to the GLshort that Indexs takes, so an index of 200 stays 200.
    if (Kind == ArrayId::Index && array.type == GL_UNSIGNED_BYTE && receiver.widensByteIndices) {
        return callWithElement<&P::Indexs, 1, GLubyte>;
    }
    return familyOf(Kind, number).commandFor(array);
}

/// One instance per kind, because glArrayElement comes this way for every vertex.
template <ArrayId Kind>
[[gnu::always_inline]] inline void visitSteps(const ElementReceiver& receiver,
                                              const ClientArrayState& state, auto visit) {
    const uint64_t enabled = state.enableMask & ~receiver.ignoredArrays & bitsOf(Kind);
    if (!enabled) [[likely]]
        return;
    // A kind with one member can have only that one bit set here, so the loop runs over a constant
    // instead of the mask read at run time, and the compiler can reduce it to a single pass.
    for (const ArrayId id : ArraysIn(memberCountOf(Kind) == 1 ? bitOf(Kind) : enabled)) {
        const unsigned number = numberOf(id);
        const ClientArray& array = arrayOf(state, id);
        const GLuint selector = number + (Kind == ArrayId::TexCoord ? GL_TEXTURE0 : 0);
        // The command table is not consulted for an array in a buffer object, so its size and type
        // need no match there.
        if (array.bufferBinding) {
            visit(Step{&array, nullptr, selector, id});
        } else if (const Command command = commandFor<Kind>(receiver, array, number)) {
            visit(Step{&array, command, selector, id});
        }
    }
}

/// The vertex is last, so that the other values are current when it is emitted.
[[gnu::always_inline]] inline void forEachStep(const ElementReceiver& receiver,
                                               const ClientArrayState& state, auto visit) {
    visitSteps<ArrayId::EdgeFlag>(receiver, state, visit);
    visitSteps<ArrayId::TexCoord>(receiver, state, visit);
    visitSteps<ArrayId::Attrib>(receiver, state, visit);
    visitSteps<ArrayId::Color>(receiver, state, visit);
    visitSteps<ArrayId::SecondaryColor>(receiver, state, visit);
    visitSteps<ArrayId::FogCoord>(receiver, state, visit);
    visitSteps<ArrayId::Index>(receiver, state, visit);
    visitSteps<ArrayId::Normal>(receiver, state, visit);
    visitSteps<ArrayId::ReplacementCode>(receiver, state, visit);
    visitSteps<ArrayId::Vertex>(receiver, state, visit);
}

// Stays out of line, so that the inlined loops carry only a call for the less likely case.
[[gnu::noinline]] void emitFromBuffer(const ElementReceiver& receiver,
                                      const ClientArrayState& state, ArrayId id,
                                      std::ptrdiff_t element) {
    const ArrayInBuffer array(state, id);
    receiver.elementInBuffer(receiver.renderContext, static_cast<GLint>(element), array.identifier,
                             array.buffer, array.offset, array.type, array.size,
                             arrayOf(state, id).effectiveStride, 0);
}

[[gnu::always_inline]] inline void takeStep(const ElementReceiver& receiver,
                                            const ClientArrayState& state, const Step& step,
                                            std::ptrdiff_t element) {
    if (step.command) [[likely]] {
        step.command(receiver, step.selector, elementOf(*step.array, element));
    } else {
        emitFromBuffer(receiver, state, step.id, element);
    }
}

}  // namespace

ArrayInBuffer::ArrayInBuffer(const ClientArrayState& state, ArrayId id) {
    const ClientArray& array = arrayOf(state, id);
    identifier = static_cast<GLint>(identifierOf(id));
    buffer = static_cast<GLint>(array.bufferBinding);
    // For an array in a buffer object the pointer stands for an offset into the buffer.
    offset = bufferOffsetOf(array.pointer);
    type = id == ArrayId::EdgeFlag ? 0 : static_cast<GLint>(array.type);
    size = id == ArrayId::EdgeFlag || id == ArrayId::Index ? 0 : array.size;
}

void emitElement(const ElementReceiver& receiver, const ClientArrayState& state,
                 std::ptrdiff_t element) {
    // Each step runs as soon as it is found, and the arrays are looked at afresh in every call.
    forEachStep(receiver, state,
                [&](const Step& step) { takeStep(receiver, state, step, element); });
}

void emitPrimitive(const ElementReceiver& receiver, const ClientArrayState& state, GLenum mode,
                   const ElementSequence& elements) {
    // An array yields at most one step, so there is room even with all of them enabled.
    Step steps[kClientArrayCount];
    std::size_t stepCount = 0;
    // Arrays and commands are chosen once, before Begin, so the loop over the elements looks up
    // neither.
    forEachStep(receiver, state, [&](const Step& step) { steps[stepCount++] = step; });

    // The index both picks the Begin slot and is its argument. An empty sequence still gets its
    // Begin and End.
    const GLuint primitive = primitiveIndexOf(mode);
    (receiver.procTable->*kBeginSlots[primitive])(receiver.renderContext, primitive);
    elements.forEach([&, chosen = std::span(steps, stepCount)](std::ptrdiff_t element) {
        for (const Step& step : chosen) takeStep(receiver, state, step, element);
    });
    callSlot<&ProcTable::End>(receiver);
}

}  // namespace qor
