// The rules by which a block of vertex-array state changes. Each operation returns a GL error,
// records none, and leaves the block as it was when it fails.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"
#include "state/array_id.h"

namespace qor {

/// The bytes of one component of an array, or 0 when no array has that type.
constexpr std::size_t componentSizeOf(GLenum type) {
    switch (type) {
        case GL_BYTE:
        case GL_UNSIGNED_BYTE: return sizeof(GLbyte);
        case GL_SHORT:
        case GL_UNSIGNED_SHORT: return sizeof(GLshort);
        case GL_INT:
        case GL_UNSIGNED_INT:
        case GL_FLOAT: return sizeof(GLint);
        case GL_DOUBLE: return sizeof(GLdouble);
        default: return 0;
    }
}

inline std::size_t elementSizeOf(const ClientArray& array) {
    return array.size * componentSizeOf(array.type);
}

/// Where an element of an array in client memory lies. It may have any alignment.
inline const std::byte* elementOf(const ClientArray& array, std::ptrdiff_t element) {
    return static_cast<const std::byte*>(array.pointer) + element * array.effectiveStride;
}

/// The offset into a buffer object that an application passes in place of a pointer.
inline GLint bufferOffsetOf(const void* pointer) {
    return static_cast<GLint>(reinterpret_cast<uintptr_t>(pointer));
}

/// The bits of the enabled arrays that live in buffer objects. `bufferObjectMask` cannot tell:
/// glInterleavedArrays clears the bits of arrays that keep their bindings.
uint64_t enabledArraysInBuffers(const ClientArrayState& state);

/// Whether an enabled array in client memory has NULL for a pointer.
bool isAnyArrayMissing(const ClientArrayState& state);

/// The arguments of any gl*Pointer command. What a command leaves out is implied by its array.
struct PointerArguments {
    PointerArguments(GLint size_, GLenum type_, GLsizei stride_, const void* pointer_)
        : size(size_), type(type_), stride(stride_), pointer(pointer_) {}
    PointerArguments(GLenum type_, GLsizei stride_, const void* pointer_)
        : PointerArguments(1, type_, stride_, pointer_) {}
    PointerArguments(GLsizei stride_, const void* pointer_)
        : PointerArguments(GL_UNSIGNED_BYTE, stride_, pointer_) {}

    GLint size;
    GLenum type;
    GLsizei stride;
    const void* pointer;
};

/// Gives the arrays of `state` OpenGL's initial values.
void glxcommonInitVertexArrayState(ClientState& state);

/// glVertexPointer, glColorPointer and their like, on the selected array of `kind`. The array's
/// buffer binding is the caller's to set.
GLenum __glXPointer(ClientArrayState& state, ArrayId kind, PointerArguments arguments);

/// `gc` supplies the number of attributes. `normalized` is not kept.
GLenum __glXVertexAttribPointer(const OglContext* gc, ClientArrayState& state, GLuint index,
                                GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);

/// Notes that the array lives in the buffer object `buffer`, or for 0 in client memory.
void setBufferBinding(ClientArrayState& state, ArrayId id, GLuint buffer);

GLenum __glXEnableClientState(ClientArrayState& state, GLenum array);
GLenum __glXDisableClientState(ClientArrayState& state, GLenum array);
GLenum __glXEnableVertexAttribArray(ClientArrayState& state, GLuint index);
GLenum __glXDisableVertexAttribArray(ClientArrayState& state, GLuint index);

/// Enables the arrays of `format` and disables all others, those of other texture units too.
GLenum __glXInterleavedArrays(ClientArrayState& state, GLenum format, GLsizei stride,
                              const void* pointer, GLuint buffer);

/// Sets `interleavedFormat` to the format whose arrays are exactly the enabled ones, or to 0.
/// Only sizes and types count: the arrays may lie anywhere, and on any one texture unit.
void __glXUpdateVertexArrayOptState(ClientArrayState& state);

}  // namespace qor
