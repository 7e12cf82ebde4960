/*
 * Runs an indirect GLX context by hand: the library's encoders write commands into a client
 * record's render buffer, and the GLX requests around them are sent from here. The connection's
 * mutex guards the record, so the public methods lock it, while bindSurfacesOf() expects it to be
 * held. Encoded commands wait in the buffer, so it is flushed before a request that must not
 * overtake them, such as a rebinding or a swap.
 */
#include "core/server_context.h"

#include <utility>

#include "dispatch/noop_tables.h"
#include "indirect/indirect_tables.h"
#include "indirect/rendering_record.h"
#include "wire/render_buffer.h"

namespace qor::core {
namespace {

// Slots that the library's initialisation leaves null get a no-op, so a command can call through
// any slot without a check.
template <typename Table>
void fillGaps(Table& table, const Table& noops) {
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
    constexpr bool kNotDirect = false;
    // A config without an fbconfig ID is known to the server only by its visual, and the older
    // request for that case carries no render type.
    if (config.fbconfigId) {
        sendRequest(connection, GlxRequest::CreateNewContext,
                    {id, config.fbconfigId, kRealScreen, renderType, share, kNotDirect});
    } else {
        sendRequest(connection, GlxRequest::CreateContext,
                    {id, config.visualId, kRealScreen, share, kNotDirect});
    }
    // X keeps no order between requests of different connections. After this wait, a context made
    // over another connection can name this one as its share.
    connection.waitForServer();
}

XID idOf(const std::shared_ptr<Surface>& surface) {
    return surface ? surface->glxDrawable() : None;
}

}  // namespace

std::unique_ptr<ServerContext> ServerContext::create(RelayConnection& connection,
                                                     const GlxFBConfig& config, int renderType,
                                                     const ServerContext* share) {
    static std::once_flag filled;
    // Every context points to the same two tables, so they are filled once, before the first
    // record can use them.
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

    // Locked no earlier, because the early return above runs the destructor, which takes the mutex
    // itself.
    const std::lock_guard lock(connection.mutex);
    record.contextXid = allocateXid(connection.display);
    createOnServer(connection, record.contextXid, config, renderType,
                   share ? share->record_.contextXid : None);
    return context;
}

ServerContext::~ServerContext() {
    // Called before the lock, because bind() takes it too, and while the render buffer still
    // exists to be flushed.
    bind({});
    const std::lock_guard lock(connection_.mutex);
    sendRequest(connection_, GlxRequest::DestroyContext, {record_.contextXid});
    destroyRenderingRecord(record_);
    freeRenderBuffer(record_);
}

void ServerContext::encode(Command command, ClientState& state) {
    const std::lock_guard lock(connection_.mutex);
    // Set for each command, because a context may serve several screens: a dormant one's renderer
    // is given commands with the primary's state.
    record_.renderContext->clientState = &state;
    command(record_);
}

bool ServerContext::bindSurfacesOf(const Canvases& canvases) {
    Surfaces surfaces;
    if (canvases.draw) surfaces.draw = canvases.draw->followTarget();
    // One canvas in both roles is asked only once, so both get the same surface. This also covers
    // empty canvases: null equals null, and nothing is dereferenced.
    surfaces.read = canvases.read == canvases.draw ? surfaces.draw : canvases.read->followTarget();
    // Saves the round trip when no target has changed, which keeps followTargets() cheap enough
    // for every swap.
    if (surfaces == surfaces_) return true;

    // What is buffered was meant for the old drawables and goes out under the old tag.
    flushRenderBuffer(record_);
    Request request(connection_, GlxRequest::MakeContextCurrent,
                    {record_.contextTag, idOf(surfaces.draw), idOf(surfaces.read),
                     surfaces.draw ? record_.contextXid : None});
    const Reply reply = request.awaitReply();
    // Record and surfaces still describe the old binding, which remains in force.
    if (!reply) return false;
    record_.contextTag = reply.fields<uint32_t>();
    record_.currentDisplay = surfaces.draw ? connection_.display : nullptr;
    surfaces_ = std::move(surfaces);
    return true;
}

bool ServerContext::bind(const Canvases& canvases) {
    const std::lock_guard lock(connection_.mutex);
    // The canvases are stored only on success, so followTargets() keeps to the last binding that
    // worked.
    if (!bindSurfacesOf(canvases)) return false;
    canvases_ = canvases;
    return true;
}

void ServerContext::followTargets() {
    const std::lock_guard lock(connection_.mutex);
    // After a failure the stored surfaces still differ from the wanted ones, so the next call
    // tries again.
    bindSurfacesOf(canvases_);
}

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
    // The swap is a request of its own and would otherwise overtake the buffered drawing.
    flushRenderBuffer(record_);
    sendRequest(connection_, GlxRequest::SwapBuffers, {record_.contextTag, idOf(surfaces_.draw)});
    connection_.waitForServer();
}

GLenum ServerContext::renderMode() {
    const std::lock_guard lock(connection_.mutex);
    return record_.renderMode;
}

ResultBuffers ServerContext::exchangeResultBuffers(const ResultBuffers& buffers) {
    const std::lock_guard lock(connection_.mutex);
    return {std::exchange(record_.feedbackBuffer, buffers.feedback),
            std::exchange(record_.selectionBuffer, buffers.selection)};
}

}  // namespace qor::core
