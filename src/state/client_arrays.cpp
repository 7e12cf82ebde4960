/*
 * Validates and applies the changes that GL commands make to a block of client-array state.
 * Pointer commands end in setPointer(), which takes its limits from the table `kRules`, and enable
 * commands in setEnabled(). Both clear `interleavedValid` and, after a change of layout or of the
 * enabled set, have the matching interleaved format worked out again. __glXInterleavedArrays()
 * goes the other way: it lays out the arrays from a format whose name it already has. Arguments
 * are checked before anything is written, so an error leaves the block untouched.
 */
#include "state/client_arrays.h"

#include <algorithm>
#include <cstdint>

#include "state/interleaved_formats.h"

namespace qor {
namespace {

/// A set of component types, one bit each.
using TypeSet = uint32_t;

// GL_BYTE becomes bit 0, GL_FLOAT (0x1406) bit 6 and GL_DOUBLE (0x140A) bit 10. The size check
// keeps other values from shifting out of range; they give the empty set, which no rule accepts.
constexpr TypeSet setOf(GLenum type) { return componentSizeOf(type) ? 1U << (type - GL_BYTE) : 0; }

constexpr TypeSet kRealTypes = setOf(GL_FLOAT) | setOf(GL_DOUBLE);
constexpr TypeSet kCoordinateTypes = setOf(GL_SHORT) | setOf(GL_INT) | kRealTypes;
constexpr TypeSet kSignedTypes = setOf(GL_BYTE) | kCoordinateTypes;
constexpr TypeSet kIndexTypes = setOf(GL_UNSIGNED_BYTE) | kCoordinateTypes;
constexpr TypeSet kUnsignedTypes =
    setOf(GL_UNSIGNED_BYTE) | setOf(GL_UNSIGNED_SHORT) | setOf(GL_UNSIGNED_INT);
constexpr TypeSet kAllTypes = kSignedTypes | kUnsignedTypes;

/// What sets one kind of array apart from the others.
struct ArrayRule {
    ArrayId kind;
    // GL_NONE for the generic attributes, which are enabled by index and have no name of their
    // own.
    GLenum name;
    GLint minSize;
    GLint maxSize;
    TypeSet types;
    GLint initialSize;
    GLenum initialType;
};

// clang-format off
constexpr ArrayRule kRules[] = {
    {ArrayId::Vertex,          GL_VERTEX_ARRAY,               2, 4, kCoordinateTypes, 4, GL_FLOAT},
    {ArrayId::Normal,          GL_NORMAL_ARRAY,               3, 3, kSignedTypes,     3, GL_FLOAT},
    {ArrayId::Color,           GL_COLOR_ARRAY,                3, 4, kAllTypes,        4, GL_FLOAT},
    {ArrayId::TexCoord,        GL_TEXTURE_COORD_ARRAY,        1, 4, kCoordinateTypes, 4, GL_FLOAT},
    {ArrayId::Index,           GL_INDEX_ARRAY,                1, 1, kIndexTypes,      1, GL_FLOAT},
    {ArrayId::SecondaryColor,  GL_SECONDARY_COLOR_ARRAY,      3, 4, kAllTypes,        3, GL_FLOAT},
    {ArrayId::FogCoord,        GL_FOG_COORDINATE_ARRAY,       1, 1, kRealTypes,       1, GL_FLOAT},
    {ArrayId::Attrib,          GL_NONE,                       1, 4, kAllTypes,        4, GL_FLOAT},
    {ArrayId::EdgeFlag,        GL_EDGE_FLAG_ARRAY,            1, 1, kUnsignedTypes,   1, GL_UNSIGNED_BYTE},
    {ArrayId::ReplacementCode, GL_REPLACEMENT_CODE_ARRAY_QOR, 1, 1, kUnsignedTypes,   1, GL_UNSIGNED_INT},
};
// clang-format on

const ArrayRule& ruleOf(ArrayId id) {
    // Needs no check for the end, because `kRules` has a row for every kind of array.
    return *std::ranges::find(kRules, kindOf(id), &ArrayRule::kind);
}

// Compares the stride as it was given: for three floats, 0 and 12 count as different layouts
// although both step 12 bytes.
bool hasLayout(const ClientArray& array, const PointerArguments& arguments) {
    return array.size == arguments.size && array.type == arguments.type &&
           array.stride == arguments.stride;
}

void setLayout(ClientArray& array, GLint size, GLenum type, GLsizei stride) {
    array.size = size;
    array.type = type;
    array.stride = stride;
    // Relies on the size and type stored just above: three GL_FLOATs with stride 0 step 12 bytes.
    array.effectiveStride = stride ? stride : static_cast<GLsizei>(elementSizeOf(array));
}

GLenum setPointer(ClientArrayState& state, ArrayId id, PointerArguments arguments) {
    const ArrayRule& rule = ruleOf(id);
    // PointerArguments fills in 1 for a size that is left out. For normals it becomes 3 here,
    // ahead of the comparison below, which would otherwise find a difference every time.
    if (rule.minSize == rule.maxSize) arguments.size = rule.minSize;

    // A program that only moves its pointers from draw to draw skips the validation.
    ClientArray& array = arrayOf(state, id);
    if (id == ArrayId::EdgeFlag || !hasLayout(array, arguments)) {
        const bool sizeAllowed = rule.minSize <= arguments.size && arguments.size <= rule.maxSize;
        if (!sizeAllowed || arguments.stride < 0) return GL_INVALID_VALUE;
        if (!(rule.types & setOf(arguments.type))) return GL_INVALID_ENUM;
        setLayout(array, arguments.size, arguments.type, arguments.stride);
        state.layoutChanged = true;
    }
    array.pointer = arguments.pointer;
    state.interleavedValid = false;
    if (state.layoutChanged) __glXUpdateVertexArrayOptState(state);
    return GL_NO_ERROR;
}

void setEnabled(ClientArrayState& state, ArrayId id, bool enabled) {
    state.interleavedValid = false;
    state.layoutChanged = isEnabled(state, id) != enabled;
    if (!state.layoutChanged) return;
    // The bit is known to differ from the wanted value here, so toggling it is enough.
    state.enableMask ^= bitOf(id);
    __glXUpdateVertexArrayOptState(state);
}

GLenum setArrayEnabled(ClientArrayState& state, GLenum array, bool enabled) {
    const std::optional<ArrayId> id = arrayNamed(state, array);
    if (!id) return GL_INVALID_ENUM;
    setEnabled(state, *id, enabled);
    return GL_NO_ERROR;
}

GLenum setAttribEnabled(ClientArrayState& state, GLuint index, bool enabled) {
    if (index >= kMaxVertexAttribs) return GL_INVALID_VALUE;
    setEnabled(state, memberOf(ArrayId::Attrib, index), enabled);
    return GL_NO_ERROR;
}

}  // namespace

std::optional<ArrayId> arrayNamed(const ClientArrayState& state, GLenum name) {
    const ArrayRule* rule = std::ranges::find(kRules, name, &ArrayRule::name);
    // The row of the generic attributes carries GL_NONE, so a search for 0 would find it and must
    // be turned away.
    if (name == GL_NONE || rule == std::end(kRules)) return std::nullopt;
    return selectedArray(state, rule->kind);
}

// Texture unit 2 sits at position 4 + 2 = 6, so its number is 2 and the result GL_TEXTURE0 + 2.
// Unit 0 has number 0 and gets GL_TEXTURE_COORD_ARRAY from its rule.
GLenum identifierOf(ArrayId id) {
    if (kindOf(id) == ArrayId::Attrib) return numberOf(id);
    return numberOf(id) ? GL_TEXTURE0 + numberOf(id) : ruleOf(id).name;
}

uint64_t enabledArraysInBuffers(const ClientArrayState& state) {
    uint64_t arrays = 0;
    for (const ArrayId id : ArraysIn(state.enableMask)) {
        if (arrayOf(state, id).bufferBinding) arrays |= bitOf(id);
    }
    return arrays;
}

bool isAnyArrayMissing(const ClientArrayState& state) {
    for (const ArrayId id : ArraysIn(state.enableMask)) {
        const ClientArray& array = arrayOf(state, id);
        // With a buffer bound, a null pointer is simply offset 0.
        if (!array.pointer && !array.bufferBinding) return true;
    }
    return false;
}

void glxcommonInitVertexArrayState(ClientState& state) {
    state.clientArrays = {};
    for (const ArrayRule& rule : kRules) {
        for (unsigned number = 0; number < memberCountOf(rule.kind); ++number) {
            ClientArray& array = arrayOf(state.clientArrays, memberOf(rule.kind, number));
            // Stride 0 has setLayout() work out the step, 16 bytes for a vertex of four floats.
            // Clearing the block alone would not supply these sizes, types and steps.
            setLayout(array, rule.initialSize, rule.initialType, 0);
        }
    }
}

GLenum __glXPointer(ClientArrayState& state, ArrayId kind, PointerArguments arguments) {
    return setPointer(state, selectedArray(state, kind), arguments);
}

GLenum __glXVertexAttribPointer(const OglContext* gc, ClientArrayState& state, GLuint index,
                                GLint size, GLenum type, GLboolean /*normalized*/, GLsizei stride,
                                const void* pointer) {
    // Has to come first, since the next check reads `attribArrays` at this index.
    if (index >= kMaxVertexAttribs) return GL_INVALID_VALUE;
    const PointerArguments arguments(size, type, stride, pointer);
    // From the context's limit upwards, a call may still move the pointer of an attribute, but not
    // change its size, type or stride.
    if (index >= gc->attribPointerLimit && !hasLayout(state.attribArrays[index], arguments)) {
        return GL_INVALID_VALUE;
    }
    return setPointer(state, memberOf(ArrayId::Attrib, index), arguments);
}

void setBufferBinding(ClientArrayState& state, ArrayId id, GLuint buffer) {
    arrayOf(state, id).bufferBinding = buffer;
    // Clearing first lets one path serve both cases: for buffer 0 the bit stays clear, for any
    // other it is set again.
    state.bufferObjectMask &= ~bitOf(id);
    if (buffer) state.bufferObjectMask |= bitOf(id);
}

GLenum __glXEnableClientState(ClientArrayState& state, GLenum array) {
    return setArrayEnabled(state, array, true);
}

GLenum __glXDisableClientState(ClientArrayState& state, GLenum array) {
    return setArrayEnabled(state, array, false);
}

GLenum __glXEnableVertexAttribArray(ClientArrayState& state, GLuint index) {
    return setAttribEnabled(state, index, true);
}

GLenum __glXDisableVertexAttribArray(ClientArrayState& state, GLuint index) {
    return setAttribEnabled(state, index, false);
}

GLenum __glXInterleavedArrays(ClientArrayState& state, GLenum format, GLsizei stride,
                              const void* pointer, GLuint buffer) {
    if (stride < 0) return GL_INVALID_VALUE;
    const InterleavedFormat* layout = findInterleavedFormat(format);
    if (!layout) return GL_INVALID_ENUM;
    if (stride == 0) stride = static_cast<GLsizei>(layout->vertexSize);

    // Counted as an integer, because an offset into a buffer object points at no object.
    auto address = reinterpret_cast<uintptr_t>(pointer);
    // Arrays outside the format lose only their enable bit; their pointers, layouts and buffer
    // bindings stay.
    state.enableMask = 0;
    for (const InterleavedField& field : layout->fields()) {
        const ArrayId id = selectedArray(state, field.kind);
        arrayOf(state, id) = {
            reinterpret_cast<const void*>(address), field.size, field.type, stride, stride, buffer};
        state.enableMask |= bitOf(id);
        // The fields lie back to back within a vertex. For GL_T2F_V3F at address 1000 with stride
        // 0, the texture coordinates start at 1000, the vertices at 1008, and both step 20 bytes.
        address += field.bytes();
    }
    state.bufferObjectMask = buffer ? state.enableMask : 0;
    // The same name does not prove a repeat, because a pointer command may have moved one array
    // elsewhere without changing the recognized format. Such commands clear `interleavedValid`, so
    // the flag stays false only when nothing has disturbed the arrays since.
    state.layoutChanged = format != state.interleavedFormat || !state.interleavedValid;
    state.interleavedValid = true;
    state.interleavedFormat = format;
    return GL_NO_ERROR;
}

// Call it after the new layout or enable bits are stored, for it reads them from `state`. It
// leaves `interleavedValid` alone, so a format can be named here while the arrays do not actually
// interleave.
void __glXUpdateVertexArrayOptState(ClientArrayState& state) {
    const InterleavedFormat* layout = recognizeInterleavedFormat(state);
    state.interleavedFormat = layout ? layout->name : GL_NONE;
}

}  // namespace qor
