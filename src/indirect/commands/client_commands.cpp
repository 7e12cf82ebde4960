// Commands that end in the client.

#include "context/client_context.h"
#include "indirect/commands/commands.h"
#include "state/attrib_stack.h"
#include "state/pixel_store.h"

namespace qor {
namespace {

// The saved attributes belong to gc->clientState, so nothing is sent. The push yields an error
// code, which is handed on as it comes.
void cglxiPushClientAttrib(OglContext* gc, GLbitfield mask) {
    recordError(gc, glxcommonPushClientAttrib(*gc->clientState, mask));
}

// The pop yields only success or failure, and a failure is recorded as a pop from an empty stack.
void cglxiPopClientAttrib(OglContext* gc) {
    if (!glxcommonPopClientAttrib(*gc->clientState)) recordError(gc, GL_STACK_UNDERFLOW);
}

}  // namespace

void installClientCommands(ProcTable& table) {
    table.PixelStorei = cglxiPixelStorei;
    table.PixelStoref = cglxiPixelStoref;
    table.PushClientAttrib = cglxiPushClientAttrib;
    table.PopClientAttrib = cglxiPopClientAttrib;
    table.LockArraysEXT = sendNothing;
    table.UnlockArraysEXT = sendNothing;
}

}  // namespace qor
