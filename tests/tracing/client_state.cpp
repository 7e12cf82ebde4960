/*
 * Provides a table of functions that carry out the client-side part of GL commands: arrays, pixel
 * storage, the attribute stack and the pending error. They work on the ClientState of the context
 * they are given, and a slot left null tells the callers that the command has no such part.
 */
#include <utility>

#include "state/attrib_stack.h"
#include "state/context_arrays.h"
#include "state/pixel_store.h"
#include "tracing/module.h"

namespace qor::test::tracing {
namespace {

// The braces build one argument from however many the command has, so a single template serves all
// the pointer commands. Args is deduced from the type of the slot it is assigned to.
template <ArrayId Kind, typename... Args>
void setPointer(OglContext* gc, Args... args) {
    glxcommonPointer(gc, Kind, {args...});
}

void setInterleaved(OglContext* gc, GLenum format, GLsizei stride, const void* pointer) {
    glxcommonInterleavedArrays(gc, format, stride, pointer, /*buffer=*/0);
}

void pushAttributes(OglContext* gc, GLbitfield mask) {
    recordError(*gc->clientState, glxcommonPushClientAttrib(*gc->clientState, mask));
}

// The pop reports failure as a bool, so the error is chosen here, whereas the push returns its own
// error code.
void popAttributes(OglContext* gc) {
    ClientState& state = *gc->clientState;
    if (!glxcommonPopClientAttrib(state)) recordError(state, GL_STACK_UNDERFLOW);
}

// Reading clears the error: after a failed pop that recorded GL_STACK_UNDERFLOW, the first call
// returns it and the second returns GL_NO_ERROR.
GLenum takeError(OglContext* gc) {
    return std::exchange(gc->clientState->pendingError, GL_NO_ERROR);
}

constexpr ProcTable makeKeepers() {
    ProcTable table{};
    table.VertexPointer = setPointer<ArrayId::Vertex>;
    table.NormalPointer = setPointer<ArrayId::Normal>;
    table.ColorPointer = setPointer<ArrayId::Color>;
    table.IndexPointer = setPointer<ArrayId::Index>;
    table.TexCoordPointer = setPointer<ArrayId::TexCoord>;
    table.EdgeFlagPointer = setPointer<ArrayId::EdgeFlag>;
    table.SecondaryColorPointer = setPointer<ArrayId::SecondaryColor>;
    table.FogCoordPointer = setPointer<ArrayId::FogCoord>;
    table.ReplacementCodePointerQOR = setPointer<ArrayId::ReplacementCode>;
    table.VertexAttribPointerARB = asSlot<glxcommonVertexAttribPointerARB>;
    table.InterleavedArrays = setInterleaved;
    table.EnableClientState = asSlot<glxcommonEnableClientState>;
    table.DisableClientState = asSlot<glxcommonDisableClientState>;
    table.EnableVertexAttribArrayARB = asSlot<glxcommonEnableVertexAttribArrayARB>;
    table.DisableVertexAttribArrayARB = asSlot<glxcommonDisableVertexAttribArrayARB>;
    table.ClientActiveTexture = asSlot<glxcommonClientActiveTexture>;
    table.PixelStorei = cglxiPixelStorei;
    table.PixelStoref = cglxiPixelStoref;
    table.PushClientAttrib = pushAttributes;
    table.PopClientAttrib = popAttributes;
    table.GetError = takeError;
    return table;
}

}  // namespace

const ProcTable& clientStateKeepers() {
    static constexpr ProcTable kKeepers = makeKeepers();
    return kKeepers;
}

}  // namespace qor::test::tracing
