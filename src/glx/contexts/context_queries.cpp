// Questions about contexts. The client answers them all from its records.

#include "context/current_context.h"
#include "glx/back_ends.h"
#include "glx/handles.h"

namespace qor {

// Each answer comes from the current context's record or from the record behind a handle. A thread
// without a current context has a dummy record, so the lookups need no null check, and
// glXGetCurrentContext() turns the dummy into null.
GLXDrawable __glXGetCurrentDrawable() { return __glXGetCurrentMasterContext().drawXid; }

GLXDrawable __glXGetCurrentReadDrawable() {
    const GlxClientContext& current = __glXGetCurrentMasterContext();
    // With no read drawable of its own, the context reads where it draws: None and 0x40 give 0x40.
    return current.readXid != None ? current.readXid : current.drawXid;
}

Display* __glXGetCurrentDisplay() { return __glXGetCurrentMasterContext().currentDisplay; }

int __glXQueryContext(Display*, GLXContext ctx, int attribute, int* value) {
    const GlxClientContext* context = contextOf(ctx);
    // `*value` stays untouched on this error and on an unknown attribute.
    if (!context || !context->fbConfig) return GLX_BAD_CONTEXT;
    switch (attribute) {
        case GLX_FBCONFIG_ID: *value = context->fbConfig->fbconfigId; return Success;
        case GLX_RENDER_TYPE: *value = context->renderType; return Success;
        case GLX_SCREEN: *value = context->screen; return Success;
        default: return GLX_BAD_ATTRIBUTE;
    }
}

Bool __glXIsDirect(Display* dpy, GLXContext ctx) {
    const GlxClientContext* context = contextOf(ctx);
    return context && context->createDisplay == dpy && context->isDirect;
}

}  // namespace qor

GLXContext glXGetCurrentContext() {
    qor::GlxClientContext& current = qor::__glXGetCurrentMasterContext();
    return qor::isDummy(current) ? nullptr : qor::handleOf(&current);
}
