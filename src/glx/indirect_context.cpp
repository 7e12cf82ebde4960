/*
 * Sets up contexts that the server renders, and makes them current. GLXIndirect_init gives a
 * context the indirect tables and cglxiMakeCurrent, which the shared code in make_current.cpp
 * later calls through makeCurrentMethod. The server is always asked first, and the client's own
 * record of the current context changes only if it agreed, so that the two stay in step.
 */
#include "glx/indirect_context.h"

#include <optional>

#include "context/current_context.h"
#include "glx/display_setup.h"
#include "glx/make_current.h"
#include "indirect/indirect_tables.h"
#include "indirect/rendering_record.h"
#include "wire/request.h"

namespace qor {
namespace {

// The field order differs between the requests: MakeCurrent takes the previous tag last, and the
// two that name a read drawable take it ahead of the drawables.
Request makeCurrentRequest(const GlxDisplayPrivate& display, XID draw, XID read, XID context,
                           uint32_t previousTag) {
    const Connection connection = connectionOf(display);
    if (read == None) return {connection, GlxRequest::MakeCurrent, {draw, context, previousTag}};
    if (hasGlx13(display)) {
        return {connection, GlxRequest::MakeContextCurrent, {previousTag, draw, read, context}};
    }
    return {connection,
            GlxRequest::VendorPrivateWithReply,
            {VendorCode::MakeCurrentReadSGI, previousTag, draw, read, context}};
}

/// Has the server replace the calling thread's context. Returns the new tag, unless it refuses.
std::optional<uint32_t> bindOnServer(const GlxDisplayPrivate& display, XID draw, XID read,
                                     XID context) {
    // Names the binding that is to be replaced, so it must be read before becomeCurrent installs
    // another context.
    const uint32_t previousTag = __glXGetCurrentMasterContext().contextTag;
    Request request = makeCurrentRequest(display, draw, read, context, previousTag);
    const Reply reply = request.awaitReply();
    if (!reply) return std::nullopt;
    return reply.fields<uint32_t>();
}

Bool cglxiMakeCurrent(Display* dpy, XID draw, XID read, GlxClientContext* context) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return False;
    const std::optional<uint32_t> tag =
        bindOnServer(*display, draw, read, context ? context->contextXid : None);
    if (!tag) return False;

    if (context) {
        becomeCurrent(*context, {dpy, draw, read, *tag});
    } else {
        abandonCurrentContext();
    }
    return True;
}

}  // namespace

bool GLXIndirect_init(GlxClientContext& context) {
    context.isDirect = false;
    context.multiScreen = false;  // the server draws on all screens by itself
    context.screenRecord = nullptr;
    context.makeCurrentMethod = cglxiMakeCurrent;
    context.procTable = &__glIndirectTable;
    context.primTable = &__glIndirectPrimTable;
    // The only step here that can fail, so its result stands for the whole setup.
    return createRenderingRecord(context, context.clientState);
}

}  // namespace qor
