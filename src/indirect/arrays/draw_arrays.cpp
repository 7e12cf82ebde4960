/*
 * Turns a range of array elements into one draw command with the vertices inside. The enabled
 * arrays are walked once: those in client memory add a descriptor and a part of each vertex, while
 * those in buffer objects are announced in commands of their own, which therefore precede the
 * draw. Ranges that the published command cannot describe go to sendElements instead.
 */
#include "indirect/arrays/draw_arrays.h"

#include <cstdint>
#include <span>

#include "indirect/arrays/draw_elements.h"
#include "indirect/variable_command.h"
#include "state/context_arrays.h"
#include "state/element_emitter.h"
#include "state/vertex_packer.h"

namespace qor {
namespace {

constexpr RenderOpcode kDrawArrays = 193;
constexpr RenderOpcode kDrawArraysFromBuffers = 0x401D;
constexpr RenderOpcode kArrayFromBuffer = 0x401E;

// Descriptors and packed vertex data both follow this order, since addArray extends the two
// together.
constexpr ArrayId kDescriptorOrder[] = {
    ArrayId::Vertex,   ArrayId::Normal,          ArrayId::Color,    ArrayId::SecondaryColor,
    ArrayId::FogCoord, ArrayId::Index,           ArrayId::TexCoord, ArrayId::Attrib,
    ArrayId::EdgeFlag, ArrayId::ReplacementCode,
};

/// The published command has no name for the texture coordinates of these units.
constexpr uint64_t kHigherTextureUnits = bitsOf(ArrayId::TexCoord) & ~bitOf(ArrayId::TexCoord);

/// One array of the vertex data.
struct ArrayDescriptor {
    GLenum type;
    GLint size;
    GLenum name;
};
static_assert(sizeof(ArrayDescriptor) == 3 * kWordSize);

// Edge flags are described as GL_BYTE whatever type the array has, and generic attributes share
// one name whatever their index.
ArrayDescriptor descriptorOf(const ClientArray& array, ArrayId id) {
    return {
        .type = id == ArrayId::EdgeFlag ? GL_BYTE : array.type,
        .size = array.size,
        .name =
            kindOf(id) == ArrayId::Attrib ? GL_VERTEX_ATTRIB_ARRAY_POINTER_ARB : identifierOf(id),
    };
}

/// The enabled arrays of a draw.
struct DrawLayout {
    ArrayDescriptor descriptors[kClientArrayCount];  ///< Of those in client memory.
    uint32_t descriptorCount = 0;
    VertexPacker packer;
    bool usesBuffers = false;
};

/// Tells the server at once of an array in a buffer object; any other becomes part of the vertices.
void addArray(OglContext* gc, ArrayId id, DrawLayout& layout) {
    const ClientArray& array = arrayOf(arraysOf(gc), id);
    if (array.bufferBinding) {
        sendCommand(gc, kArrayFromBuffer, ArrayInBuffer(arraysOf(gc), id), array.stride, GLint{0});
        layout.usesBuffers = true;
    } else {
        layout.descriptors[layout.descriptorCount++] = descriptorOf(array, id);
        layout.packer.add(array);
    }
}

void sendVertices(OglContext* gc, GLenum mode, GLint first, GLsizei count) {
    DrawLayout layout;
    for (const ArrayId kind : kDescriptorOrder) {
        for (const ArrayId id : ArraysIn(arraysOf(gc).enableMask & bitsOf(kind))) {
            addArray(gc, id, layout);
        }
    }

    // Can be built only after the walk, which settles the descriptor count.
    const auto head = commandFields(count, layout.descriptorCount, mode);
    std::byte fields[sizeof(head) + sizeof(first) + sizeof(layout.descriptors)];
    std::byte* end = store(fields, head);
    // Vertices packed here already begin at `first`. Arrays in buffers are not packed, so for them
    // the start has to travel along.
    if (layout.usesBuffers) end = store(end, first);
    end = storeField(end, std::span(layout.descriptors, layout.descriptorCount));

    // Packs one run of vertices, counted from the start of the draw: with `first` 10, a run of 50
    // from vertex 200 covers elements 210 to 259.
    const auto fill = [&](std::byte* to, std::size_t vertex, std::size_t vertices) {
        layout.packer.fillVertexData(to, ElementSequence::range(first + static_cast<GLint>(vertex),
                                                                static_cast<GLsizei>(vertices)));
    };
    sendVariableCommand(gc, layout.usesBuffers ? kDrawArraysFromBuffers : kDrawArrays,
                        Bytes(fields, end),
                        CommandData::inItems(layout.packer.vertexSize(), count, fill));
}

}  // namespace

void cglxiDrawArrays(OglContext* gc, GLenum mode, GLint first, GLsizei count) {
    const ClientArrayState& state = arraysOf(gc);
    const bool drawsAnything = count > 0 && isEnabled(state, ArrayId::Vertex);
    // A negative count is an error even with the vertex array disabled; a missing array matters
    // only if something would be drawn.
    if (count < 0 || (drawsAnything && isAnyArrayMissing(state))) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    if (!drawsAnything) return;

    if ((state.enableMask & kHigherTextureUnits) && !recordOf(gc).server.isQor) {
        sendElements(gc, mode, ElementSequence::range(first, count));
    } else {
        sendVertices(gc, mode, first, count);
    }
}

void cglxiMultiDrawArraysEXT(OglContext* gc, GLenum mode, const GLint* firsts,
                             const GLsizei* counts, GLsizei primitiveCount) {
    if (primitiveCount > 0 && (!firsts || !counts)) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    // Each range is checked by itself: with counts 3, -1, 3 the second records an error and the
    // other two are still drawn.
    for (GLsizei i = 0; i < primitiveCount; ++i) cglxiDrawArrays(gc, mode, firsts[i], counts[i]);
}

}  // namespace qor
