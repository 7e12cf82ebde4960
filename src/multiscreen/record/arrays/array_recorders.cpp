/*
 * Keeps the recorder's view of the vertex arrays and buffer bindings in the ArrayMirror, which is
 * filled from the primary on first use and then answers without a query until it is forgotten.
 */
#include "multiscreen/record/arrays/array_recorders.h"

namespace qor {
namespace {

GLuint currentBuffer(OglContext* gc, GLenum binding, std::optional<GLuint>& known) {
    if (!known) {
        GLint buffer = 0;
        xiPut_Query<&ProcTable::GetIntegerv>(gc, binding, &buffer);
        known = buffer;
    }
    return *known;
}

}  // namespace

// The reference leads into the mirror, so it must not be kept past a command that forgets or
// resets it.
const ClientArrayState& currentArrays(OglContext* gc) {
    std::optional<MirrorContext>& mirror = recorderOf(gc).arrayMirror.recorderArrays;
    if (!mirror) mirror.emplace(settledPrimary(gc));
    return arraysOf(&*mirror);
}

GLuint currentArrayBuffer(OglContext* gc) {
    return currentBuffer(gc, GL_ARRAY_BUFFER_BINDING, recorderOf(gc).arrayMirror.arrayBuffer);
}

GLuint currentElementBuffer(OglContext* gc) {
    return currentBuffer(gc, GL_ELEMENT_ARRAY_BUFFER_BINDING,
                         recorderOf(gc).arrayMirror.elementBuffer);
}

void xiPut_InterleavedArrays(OglContext* gc, GLenum format, GLsizei stride, const void* pointer) {
    xiPut<Opcode::InterleavedArrays>(gc, format, stride, pointer);
    // Without a mirror the change never runs, nor does the buffer lookup inside it.
    followChange(gc, [=](OglContext* mirror) {
        return glxcommonInterleavedArrays(mirror, format, stride, pointer, currentArrayBuffer(gc));
    });
}

}  // namespace qor
