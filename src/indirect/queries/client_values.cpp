/*
 * Answers state queries from what the client itself holds: pixel-store modes, vertex array
 * settings, buffer bindings and pointers. Pnames about arrays are looked up in one table, whose
 * columns are paired with the members of ClientArray that hold the values. An empty optional means
 * that the name is not one answered here, which differs from an answer of 0, false or null.
 */
#include "indirect/queries/client_values.h"

#include "state/array_id.h"

namespace qor {
namespace {

/// The pnames that ask about one array. GL_NONE where it has no such query.
struct ArrayPnames {
    ArrayId kind;
    GLenum size;
    GLenum type;
    GLenum stride;
    GLenum pointer;
    GLenum bufferBinding;
};

// Edge flags have no size or type to ask for, and replacement codes answer for their buffer
// binding alone.
constexpr ArrayPnames kArrayPnames[] = {
    {ArrayId::Vertex, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE,
     GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_BUFFER_BINDING},
    {ArrayId::Normal, GL_NONE, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE,
     GL_NORMAL_ARRAY_POINTER, GL_NORMAL_ARRAY_BUFFER_BINDING},
    {ArrayId::Color, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE,
     GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY_BUFFER_BINDING},
    {ArrayId::Index, GL_NONE, GL_INDEX_ARRAY_TYPE, GL_INDEX_ARRAY_STRIDE, GL_INDEX_ARRAY_POINTER,
     GL_INDEX_ARRAY_BUFFER_BINDING},
    {ArrayId::TexCoord, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
     GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_POINTER,
     GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING},
    {ArrayId::EdgeFlag, GL_NONE, GL_NONE, GL_EDGE_FLAG_ARRAY_STRIDE, GL_EDGE_FLAG_ARRAY_POINTER,
     GL_EDGE_FLAG_ARRAY_BUFFER_BINDING},
    {ArrayId::ReplacementCode, GL_NONE, GL_NONE, GL_NONE, GL_NONE,
     GL_REPLACEMENT_CODE_ARRAY_BUFFER_BINDING_QOR},
};

/// The `field` of the array that has `pname` in the given column.
template <typename Value>
std::optional<Value> arrayField(const ClientArrayState& arrays, GLenum pname,
                                GLenum ArrayPnames::*column, Value ClientArray::*field) {
    // GL_NONE fills the gaps in the table, so without this test a pname of 0 would match one: in
    // the size column it would find the normal array and return that array's size.
    if (pname == GL_NONE) return std::nullopt;
    for (const ArrayPnames& row : kArrayPnames) {
        // The row names only a kind of array; selectedArray() turns it into the array whose field
        // is read.
        if (row.*column == pname) return arrayOf(arrays, selectedArray(arrays, row.kind)).*field;
    }
    return std::nullopt;
}

std::optional<GLint> arrayLayoutValue(const ClientArrayState& arrays, GLenum pname) {
    // The condition asks whether the pname was found, not whether the value is nonzero.
    // GL_VERTEX_ARRAY_STRIDE misses in the size and type columns, and a stride of 0 is then
    // returned as a real answer.
    if (auto size = arrayField(arrays, pname, &ArrayPnames::size, &ClientArray::size)) return size;
    if (auto type = arrayField(arrays, pname, &ArrayPnames::type, &ClientArray::type)) return type;
    return arrayField(arrays, pname, &ArrayPnames::stride, &ClientArray::stride);
}

}  // namespace

std::optional<bool> arrayEnabled(const ClientArrayState& arrays, GLenum name) {
    const std::optional<ArrayId> id = arrayNamed(arrays, name);
    // An unknown name must stay distinct from a disabled array, so callers have to test the
    // optional before its value.
    if (!id) return std::nullopt;
    return isEnabled(arrays, *id);
}

std::optional<GLint> clientValue(const ClientState& state, GLenum pname) {
    switch (pname) {
        // The client applies the pixel-store modes before anything is sent, so these values have
        // to come from its own state.
        case GL_UNPACK_SWAP_BYTES: return state.unpackStore.swapBytes;
        case GL_UNPACK_LSB_FIRST: return state.unpackStore.lsbFirst;
        case GL_UNPACK_ROW_LENGTH: return state.unpackStore.rowLength;
        case GL_UNPACK_SKIP_ROWS: return state.unpackStore.skipRows;
        case GL_UNPACK_SKIP_PIXELS: return state.unpackStore.skipPixels;
        case GL_UNPACK_ALIGNMENT: return state.unpackStore.alignment;
        case GL_UNPACK_IMAGE_HEIGHT: return state.unpackStore.imageHeight;
        case GL_UNPACK_SKIP_IMAGES: return state.unpackStore.skipImages;
        case GL_PACK_SWAP_BYTES: return state.packStore.swapBytes;
        case GL_PACK_LSB_FIRST: return state.packStore.lsbFirst;
        case GL_PACK_ROW_LENGTH: return state.packStore.rowLength;
        case GL_PACK_SKIP_ROWS: return state.packStore.skipRows;
        case GL_PACK_SKIP_PIXELS: return state.packStore.skipPixels;
        case GL_PACK_ALIGNMENT: return state.packStore.alignment;
        case GL_PACK_IMAGE_HEIGHT: return state.packStore.imageHeight;
        case GL_PACK_SKIP_IMAGES: return state.packStore.skipImages;
        case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH: return ClientAttribStack::kMaxDepth;
        // The state holds an index, while the query returns an enum: index 2 gives GL_TEXTURE2.
        case GL_CLIENT_ACTIVE_TEXTURE: return GL_TEXTURE0 + state.clientArrays.clientActiveTexture;
        default: return arrayLayoutValue(state.clientArrays, pname);
    }
}

std::optional<GLint> arrayBufferBinding(const ClientArrayState& arrays, GLenum pname) {
    // clientValue() does not cover the binding pnames and returns nothing for them, so they have
    // to be asked for here.
    return arrayField(arrays, pname, &ArrayPnames::bufferBinding, &ClientArray::bufferBinding);
}

std::optional<const void*> clientPointer(const OglContext* gc, GLenum pname) {
    // The feedback and selection buffers are kept in the context's record, the array pointers in
    // the client state. A pointer that is null still comes back as an answer.
    switch (pname) {
        case GL_FEEDBACK_BUFFER_POINTER: return recordOf(gc).feedbackBuffer.words;
        case GL_SELECTION_BUFFER_POINTER: return recordOf(gc).selectionBuffer.words;
        default:
            return arrayField(gc->clientState->clientArrays, pname, &ArrayPnames::pointer,
                              &ClientArray::pointer);
    }
}

}  // namespace qor
