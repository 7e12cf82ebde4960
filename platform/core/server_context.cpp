/*
 * Runs an indirect GLX context on the headless server over a relay connection. The encoder tables
 * turn GL calls into commands in the record's render buffer, which is flushed before the context
 * is bound elsewhere or swapped. Binding goes through rebind(), which also notices resized
 * targets. The connection's mutex guards the record and the canvases: public methods take it,
 * while makeCurrent() and rebind() expect it to be held.
 */
#include "core/server_context.h"

#include <utility>

#include "dispatch/noop_tables.h"
#include "indirect/indirect_tables.h"
#include "indirect/rendering_record.h"
#include "wire/render_buffer.h"

namespace qor::core {
namespace {

// GLX 1.3 is the version that introduced CreateNewContext and MakeContextCurrent, both sent below.
constexpr ServerTraits kHeadlessServer{.isQor = false, .glxMinorVersion = 3};

template <typename Table>
void fillGaps(Table& table, const Table& noops) {
    // Afterwards a slot that the encoder leaves null can be called too, and does what the no-op
    // table does.
    forEachSlot<Table>([&]<auto Slot>(SlotInfo) {
        if (!(table.*Slot)) table.*Slot = noops.*Slot;
    });
}

/// These are the module's own instances of the two tables.
void fillEncoderTables() {
    init_IndirectTable(__glIndirectTable);
    init_IndirectPrimTable(__glIndirectPrimTable);
    fillGaps(__glIndirectTable, __glNoopProcTable);
    fillGaps(__glIndirectPrimTable, __glNoopPrimTable);
}

void createOnServer(const RelayConnection& connection, XID id, const GlxFBConfig& config,
                    int renderType, XID share) {
    constexpr int kScreen = 0;
    constexpr bool kNotDirect = false;
    // The older request names a visual and has no field for the render type, so `renderType`
    // counts only with an fbconfig.
    if (config.fbconfigId) {
        sendRequest(connection, GlxRequest::CreateNewContext,
                    {id, config.fbconfigId, kScreen, renderType, share, kNotDirect});
    } else {
        sendRequest(connection, GlxRequest::CreateContext,
                    {id, config.visualId, kScreen, share, kNotDirect});
    }
    connection.waitForServer();
}

XID idOf(const std::shared_ptr<Canvas>& canvas) { return canvas ? canvas->glxDrawable() : None; }

// Returns one number for both canvases, so a resize of either changes it; a canvas used for both
// counts once. A draw canvas must come with a read canvas, which is dereferenced unchecked.
unsigned followTargetsOf(const Canvases& canvases) {
    if (!canvases.draw) return 0;
    const unsigned resizeCount = canvases.draw->followTarget();
    return resizeCount + (canvases.read == canvases.draw ? 0 : canvases.read->followTarget());
}

}  // namespace

std::unique_ptr<ServerContext> ServerContext::create(RelayConnection& connection,
                                                     const GlxFBConfig& config, int renderType,
                                                     const ServerContext* share) {
    static std::once_flag filled;
    // The tables are global to the module, so the first context fills them for all later ones.
    std::call_once(filled, fillEncoderTables);

    auto context = std::make_unique<ServerContext>(connection);
    GlxClientContext& record = context->record_;
    record.procTable = &__glIndirectTable;
    record.primTable = &__glIndirectPrimTable;
    record.glxMajorOpcode = connection.majorOpcode;
    record.server = kHeadlessServer;
    record.renderMode = GL_RENDER;
    if (!allocateRenderBuffer(record, connection.display) ||
        !createRenderingRecord(record, record.clientState)) {
        return nullptr;
    }

    // Locked only after the early return above, since that return destroys `context` and the
    // destructor takes the same mutex.
    const std::lock_guard lock(connection.mutex);
    record.contextXid = allocateXid(connection.display);
    createOnServer(connection, record.contextXid, config, renderType,
                   share ? share->record_.contextXid : None);
    return context;
}

ServerContext::~ServerContext() {
    release();
    const std::lock_guard lock(connection_.mutex);
    sendRequest(connection_, GlxRequest::DestroyContext, {record_.contextXid});
    destroyRenderingRecord(record_);
    freeRenderBuffer(record_);
}

// Empty canvases send None for both drawables and the context, which releases it. The request
// carries the old tag and the reply brings the next one; on failure the tag and canvases stay as
// they were.
bool ServerContext::makeCurrent(const Canvases& canvases) {
    flushRenderBuffer(record_);
    Request request(connection_, GlxRequest::MakeContextCurrent,
                    {record_.contextTag, idOf(canvases.draw), idOf(canvases.read),
                     canvases.draw ? record_.contextXid : None});
    const Reply reply = request.awaitReply();
    if (!reply) return false;
    record_.contextTag = reply.fields<uint32_t>();
    record_.currentDisplay = canvases.draw ? connection_.display : nullptr;
    canvases_ = canvases;
    return true;
}

/// The server looks at a drawable's size when it binds it, and ignores a binding that it already
/// has.
bool ServerContext::rebind(Canvases canvases) {
    const unsigned resizeCount = followTargetsOf(canvases);
    if (canvases == canvases_ && resizeCount == resizeCount_) return true;
    // The same canvases with a count gone from 2 to 3 are released here and bound again below.
    // followTargets() passes `canvases_` itself, which this release empties, so the parameter has
    // to be a copy.
    if (canvases_.draw && !makeCurrent({})) return false;
    // Stored only after the release has worked, so that a failed one is tried again at the next
    // call.
    resizeCount_ = resizeCount;
    return !canvases.draw || makeCurrent(canvases);
}

bool ServerContext::bind(const Canvases& canvases) {
    const std::lock_guard lock(connection_.mutex);
    return rebind(canvases);
}

void ServerContext::followTargets() {
    const std::lock_guard lock(connection_.mutex);
    rebind(canvases_);
}

// Returns a copy, whose shared pointers keep the canvases alive after the lock is gone, even if
// the context is bound elsewhere.
Canvases ServerContext::canvases() {
    const std::lock_guard lock(connection_.mutex);
    return canvases_;
}

void ServerContext::submit() {
    const std::lock_guard lock(connection_.mutex);
    flushRenderBuffer(record_);
}

void ServerContext::swapBuffers() {
    const std::lock_guard lock(connection_.mutex);
    // The swap is a request of its own, so drawing still in the buffer would otherwise reach the
    // server after it.
    flushRenderBuffer(record_);
    sendRequest(connection_, GlxRequest::SwapBuffers, {record_.contextTag, idOf(canvases_.draw)});
    connection_.waitForServer();
}

GLenum ServerContext::renderMode() {
    const std::lock_guard lock(connection_.mutex);
    return record_.renderMode;
}

// Hands back the previous buffers, so a caller can restore them with a second exchange.
ResultBuffers ServerContext::exchangeResultBuffers(const ResultBuffers& buffers) {
    const std::lock_guard lock(connection_.mutex);
    return {std::exchange(record_.feedbackBuffer, buffers.feedback),
            std::exchange(record_.selectionBuffer, buffers.selection)};
}

}  // namespace qor::core
