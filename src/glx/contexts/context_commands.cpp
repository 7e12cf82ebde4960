// The glX calls that take their place among the current context's GL commands.

#include "context/current_context.h"
#include "direct/x_font.h"
#include "glx/back_ends.h"
#include "multiscreen/dispatch_mode.h"
#include "wire/render_buffer.h"
#include "wire/request.h"

namespace qor {
namespace {

/// Sends a request with the context's tag, behind the commands that the context has queued.
void sendInOrder(GlxClientContext& context, GlxRequest kind, Words fields = {}) {
    flushRenderBuffer(context);
    const Request request(connectionOf(context), kind, {context.contextTag}, fields, {});
}

/// The server has done all that came before once it answers.
void waitForServer(const GlxClientContext& context) {
    Request request(connectionOf(context), GlxRequest::VendorPrivateWithReply,
                    {VendorCode::DirectWaitX, context.contextTag,
                     Word::packing(static_cast<uint8_t>(context.screen))});
    const Reply reply = request.awaitReply();
}

void useFontDirectly(GlxClientContext& context, Font font, int first, int count, int list) {
    if (isChain(context)) drainScreens(context);
    if (glxcdUseXFont(context, font, first, count, list)) return;
    if (isChain(context)) drainScreens(context);  // A worker may be at the same state.
    recordError(context.primaryScreenContext->clientState, GL_OUT_OF_MEMORY);
}

}  // namespace

void __glXUseXFont(Font font, int first, int count, int list) {
    GlxClientContext& context = __glXGetCurrentMasterContext();
    if (!context.currentDisplay) return;
    if (context.isDirect) {
        useFontDirectly(context, font, first, count, list);
    } else {
        sendInOrder(context, GlxRequest::UseXFont, {font, first, count, list});
    }
}

void __glXWaitGL() {
    GlxClientContext& context = __glXGetCurrentMasterContext();
    if (!context.currentDisplay) return;
    if (context.isDirect) {
        glFinish();
    } else {
        sendInOrder(context, GlxRequest::WaitGL);
    }
}

}  // namespace qor

void glXWaitX() {
    qor::GlxClientContext& context = qor::__glXGetCurrentMasterContext();
    if (!context.currentDisplay || context.waitXDisabled) return;
    if (context.isDirect) {
        qor::waitForServer(context);
    } else {
        qor::sendInOrder(context, qor::GlxRequest::WaitX);
    }
}
