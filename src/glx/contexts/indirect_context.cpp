#include "glx/contexts/indirect_context.h"

#include <optional>

#include "context/current_context.h"
#include "direct/error_trap.h"
#include "glx/contexts/context_record.h"
#include "glx/contexts/make_current.h"
#include "glx/display/display_setup.h"
#include "indirect/indirect_tables.h"
#include "indirect/rendering_record.h"
#include "wire/display_and_hash_lock.h"
#include "wire/request.h"

namespace qor {
namespace {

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

/// Has the server replace the context with `previousTag`. Returns the new tag, unless it refuses.
/// A context that it claims to have bound under tag 0 counts as refused: the tag would mark every
/// later command as one without a context, and the server would refuse them all.
std::optional<uint32_t> bindOnServer(const GlxDisplayPrivate& display, XID draw, XID read,
                                     XID context, uint32_t previousTag) {
    Request request = makeCurrentRequest(display, draw, read, context, previousTag);
    const Reply reply = request.awaitReply();
    const auto tag = reply.fields<uint32_t>();
    if (!reply || (context != None && tag == kNoContextTag)) return std::nullopt;
    return tag;
}

/// bindOnServer outside the change's locks. Until the reply, the calling thread's current context
/// stays current, and `context` is claimed.
std::optional<uint32_t> bindAside(const GlxDisplayPrivate& display, XID draw, XID read, XID context,
                                  uint32_t previousTag) {
    const RoundTripAside aside;
    return bindOnServer(display, draw, read, context, previousTag);
}

/// Some servers release the current context before they find fault with its successor, and would
/// reject its tag from then on, even in a release. Binding it afresh gets a new tag from those; the
/// others refuse, because it is still current. Which kind a server is cannot be told beforehand,
/// a Qor server that hands indirect contexts on to another server included, so every refusal is
/// followed by the attempt.
void recoverFromRefusal(const GlxDisplayPrivate& display, GlxClientContext& current) {
    if (!isUsable(current)) return;
    const XErrorTrap trap(display);
    current.contextTag =
        bindAside(display, current.drawXid, current.readXid, current.contextXid, kNoContextTag)
            .value_or(current.contextTag);
}

Bool cglxiMakeCurrent(Display* dpy, XID draw, XID read, GlxClientContext* context) {
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return False;
    GlxClientContext& previous = __glXGetCurrentMasterContext();

    if (!context) {
        if (!bindAside(*display, None, None, None, previous.contextTag)) return False;
        abandonCurrentContext();
        return True;
    }
    const std::optional<uint32_t> tag =
        bindAside(*display, draw, read, context->contextXid, previous.contextTag);
    if (!tag) {
        recoverFromRefusal(*display, previous);
        return False;
    }
    becomeCurrent(*context, {dpy, draw, read, *tag});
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
    return createRenderingRecord(context, context.clientState);
}

}  // namespace qor
