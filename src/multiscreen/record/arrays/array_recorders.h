// The commands that set vertex arrays, and the upkeep of the ArrayMirror.
//
// Those that programs call for every object are recorded, and applied to the mirror as well. The
// others only have the mirror forgotten: see ChangesArrays.
#pragma once

#include "multiscreen/record/query_recorders.h"
#include "multiscreen/record/recorders.h"
#include "state/context_arrays.h"

namespace qor {

/// The arrays after every command so far.
const ClientArrayState& currentArrays(OglContext* gc);

// The buffer objects that are bound, or 0.
GLuint currentArrayBuffer(OglContext* gc);
GLuint currentElementBuffer(OglContext* gc);

/// Has `change(OglContext*)`, which returns a GL error, bring the mirror up to date if there is
/// one. What it refuses is for the screens to judge, and the next draw learns the outcome from
/// them.
void followChange(OglContext* gc, auto change) {
    std::optional<MirrorContext>& mirror = recorderOf(gc).arrayMirror.recorderArrays;
    if (mirror && change(&*mirror) != GL_NO_ERROR) mirror.reset();
}

template <Opcode Code, auto Change>
void xiPut_ArraySelection(OglContext* gc, GLenum name) {
    xiPut<Code>(gc, name);
    followChange(gc, [=](OglContext* mirror) { return Change(mirror, name); });
}

template <Opcode Code, ArrayId Kind, typename... Args>
void xiPut_Pointer(OglContext* gc, Args... args) {
    xiPut<Code>(gc, args...);
    followChange(gc, [=](OglContext* mirror) {
        ClientArrayState& arrays = arraysOf(mirror);
        setBufferBinding(arrays, selectedArray(arrays, Kind), currentArrayBuffer(gc));
        return glxcommonPointer(mirror, Kind, {args...});
    });
}

void xiPut_InterleavedArrays(OglContext* gc, GLenum format, GLsizei stride, const void* pointer);

/// A command that may change which buffer objects are bound.
template <auto Slot, typename... Args>
void xiPut_Rebinding(OglContext* gc, Args... args) {
    recorderOf(gc).arrayMirror.forget();
    xiPut_Forwarded<Slot>(gc, args...);
}

constexpr void installArrayRecorders(ProcTable& table) {
    using enum Opcode;
    table.VertexPointer = xiPut_Pointer<VertexPointer, ArrayId::Vertex>;
    table.NormalPointer = xiPut_Pointer<NormalPointer, ArrayId::Normal>;
    table.ColorPointer = xiPut_Pointer<ColorPointer, ArrayId::Color>;
    table.IndexPointer = xiPut_Pointer<IndexPointer, ArrayId::Index>;
    table.TexCoordPointer = xiPut_Pointer<TexCoordPointer, ArrayId::TexCoord>;
    table.EdgeFlagPointer = xiPut_Pointer<EdgeFlagPointer, ArrayId::EdgeFlag>;
    table.InterleavedArrays = xiPut_InterleavedArrays;

    table.EnableClientState = xiPut_ArraySelection<EnableClientState, glxcommonEnableClientState>;
    table.DisableClientState =
        xiPut_ArraySelection<DisableClientState, glxcommonDisableClientState>;
    table.ClientActiveTexture =
        xiPut_ArraySelection<ClientActiveTexture, glxcommonClientActiveTexture>;

    table.BindBufferARB = xiPut_Rebinding<&ProcTable::BindBufferARB>;
    table.DeleteBuffersARB = xiPut_Rebinding<&ProcTable::DeleteBuffersARB>;
}

}  // namespace qor
