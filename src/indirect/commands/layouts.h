// The ways in which a command's arguments lie behind its header. Each is a family of encoders whose
// types come from the slot that it is stored in, so a command takes one row:
//
//     table.Scissor = inOrder<103>;
//     installWithVector<70>(table.Vertex3f, table.Vertex3fv);
#pragma once

#include <span>

#include "indirect/render_command.h"

namespace qor {

template <typename... Args>
using Encoder = void (*)(OglContext*, Args...);

/// The arguments as the call has them.
template <RenderOpcode Opcode, typename... Args>
void inOrder(OglContext* gc, Args... args) {
    sendCommand(gc, Opcode, args...);
}

/// `Count` values from each array.
template <RenderOpcode Opcode, std::size_t Count, typename... T>
void fromArrays(OglContext* gc, const T*... arrays) {
    sendCommand(gc, Opcode, valuesAt<Count>(arrays)...);
}

/// A command and its vector form, which sends the same bytes.
template <RenderOpcode Opcode, typename... Values, typename... Arrays>
void installWithVector(Encoder<Values...>& scalarSlot, Encoder<Arrays...>& vectorSlot) {
    scalarSlot = inOrder<Opcode>;
    vectorSlot = fromArrays<Opcode, sizeof...(Values) / sizeof...(Arrays)>;
}

/// One of the functions of parameter_counts.h.
using ParameterCount = GLint (&)(GLenum pname);

/// Sends `enums` and `count` values. A count of 0 stands for a pname that the client doesn't know.
template <typename T, typename... Enums>
void sendParameters(OglContext* gc, RenderOpcode opcode, GLint count, const T* values,
                    Enums... enums) {
    if (count == 0) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    sendCommand(gc, opcode, enums..., std::span(values, count));
}

/// The pname, and as many values as it takes.
template <RenderOpcode Opcode, ParameterCount Count, typename T>
void byPname(OglContext* gc, GLenum pname, const T* values) {
    sendParameters(gc, Opcode, Count(pname), values, pname);
}

/// The same behind a light, face, coordinate or target.
template <RenderOpcode Opcode, ParameterCount Count, typename T>
void byPname(OglContext* gc, GLenum target, GLenum pname, const T* values) {
    sendParameters(gc, Opcode, Count(pname), values, target, pname);
}

}  // namespace qor
