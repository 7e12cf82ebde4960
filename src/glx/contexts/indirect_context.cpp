#include "glx/contexts/indirect_context.h"

#include <optional>

#include "context/current_context.h"
#include "glx/contexts/context_record.h"
#include "glx/contexts/make_current.h"
#include "glx/display/display_setup.h"
#include "indirect/indirect_tables.h"
#include "indirect/rendering_record.h"
#include "wire/display_and_hash_lock.h"
#include "wire/own_questions.h"
#include "wire/request.h"

namespace qor {
namespace {

/// Whose business the X errors of a binding are.
enum class Asker {
    Program,  ///< The program's make-current: they reach its error handler.
    Library,  ///< One that the program did not ask for: they stay with the library.
};

/// Has `ask` send the request that replaces the context with `previousTag` by `context`.
template <typename Ask>
auto askToBind(const GlxDisplayPrivate& display, XID draw, XID read, XID context,
               uint32_t previousTag, Ask ask) {
    if (read == None) return ask(GlxRequest::MakeCurrent, {draw, context, previousTag});
    if (hasGlx13(display)) {
        return ask(GlxRequest::MakeContextCurrent, {previousTag, draw, read, context});
    }
    return ask(GlxRequest::VendorPrivateWithReply,
               {VendorCode::MakeCurrentReadSGI, previousTag, draw, read, context});
}

/// The new tag in `reply`, a Reply or an OwnReply, unless the server refused. A context that it
/// claims to have bound under tag 0 counts as refused: the tag would mark every later command as
/// one without a context, and the server would refuse them all.
template <typename Answer>
std::optional<uint32_t> tagIn(const Answer& reply, XID context) {
    const auto tag = reply.template fields<uint32_t>();
    if (!reply || (context != None && tag == kNoContextTag)) return std::nullopt;
    return tag;
}

/// Has the server replace the context with `previousTag`. Returns the new tag, unless it refuses.
std::optional<uint32_t> bindOnServer(const GlxDisplayPrivate& display, XID draw, XID read,
                                     XID context, uint32_t previousTag, Asker asker) {
    return askToBind(display, draw, read, context, previousTag, [&](GlxRequest kind, Words fields) {
        if (asker == Asker::Library) {
            return tagIn(askOwnGlxQuestion(display, kind, fields), context);
        }
        Request request(connectionOf(display), kind, fields);
        return tagIn(request.awaitReply(), context);
    });
}

/// bindOnServer outside the change's locks. Until the reply, the calling thread's current context
/// stays current, and `context` is claimed.
std::optional<uint32_t> bindAside(const GlxDisplayPrivate& display, XID draw, XID read, XID context,
                                  uint32_t previousTag, Asker asker = Asker::Program) {
    const RoundTripAside aside;
    return bindOnServer(display, draw, read, context, previousTag, asker);
}

/// Some servers release the current context before they find fault with its successor, and would
/// reject its tag from then on, even in a release. Binding it afresh gets a new tag from those; the
/// others refuse, because it is still current. Which kind a server is cannot be told beforehand,
/// a Qor server that hands indirect contexts on to another server included, so every refusal is
/// followed by the attempt, which the program did not ask for.
void recoverFromRefusal(const GlxDisplayPrivate& display, GlxClientContext& current) {
    if (!isUsable(current)) return;
    current.contextTag = bindAside(display, current.drawXid, current.readXid, current.contextXid,
                                   kNoContextTag, Asker::Library)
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

// The commands that the thread has left in the buffer go out ahead of the release, as the
// library's own too. Giving up the context empties the buffer.
void releaseForEndingThread(Display* dpy) {
    GlxClientContext& current = __glXGetCurrentMasterContext();
    if (const GlxDisplayPrivate* display = __glXCommonInit(dpy)) {
        const uint32_t tag = current.contextTag;
        const Bytes commands(current.renderBuffer.start, current.renderBuffer.writePointer);
        const RoundTripAside aside;
        askToBind(*display, None, None, None, tag, [&](GlxRequest kind, Words fields) {
            if (commands.empty()) return askOwnGlxQuestion(*display, kind, fields);
            return askOwnGlxQuestion(*display, kind, fields,
                                     {{GlxRequest::Render, {tag}, commands}});
        });
    }
    abandonCurrentContext();
}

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
