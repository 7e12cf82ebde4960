/*
 * Sends GL commands as requests of their own, each addressed with the context's tag. SingleRequest
 * carries one command, while SingleBatch queues some with ask() and must end with awaitReply().
 * Without a current display both hold no request, and their replies count as failed, which
 * readValues() and askResult() turn into 0.
 */
#include "indirect/single_request.h"

#include <algorithm>
#include <cstring>

#include "wire/render_buffer.h"

namespace qor {

namespace {

/// Calls `queue` with the words that a request of `opcode` begins with: the vendor code of a vendor
/// request, then the context tag.
template <typename Queue>
void withAddress(SingleOpcode opcode, uint32_t contextTag, Queue queue) {
    if (opcode.isVendorPrivate()) return queue(Words{opcode.vendorCode, contextTag});
    queue(Words{contextTag});
}

/// The context's connection, once the render commands before the request have been sent.
std::optional<Connection> connectionForSingle(OglContext* gc) {
    GlxClientContext& context = recordOf(gc);
    if (!context.currentDisplay) return std::nullopt;
    // A query must see the effect of the commands issued before it.
    flushRenderBuffer(context);
    return connectionOf(context);
}

}  // namespace

SingleRequest::SingleRequest(OglContext* gc, SingleOpcode opcode, Words arguments, Bytes data) {
    const std::optional<Connection> connection = connectionForSingle(gc);
    if (!connection) return;
    withAddress(opcode, recordOf(gc).contextTag, [&](Words address) {
        request_.emplace(*connection, opcode.kind, address, arguments, data);
    });
}

Reply SingleRequest::awaitReply() & { return request_ ? request_->awaitReply() : Reply(); }

// The render buffer is flushed here and not in ask(), so render commands added while the batch
// lives do not go out ahead of its later requests.
SingleBatch::SingleBatch(OglContext* gc) : contextTag_(recordOf(gc).contextTag) {
    if (const std::optional<Connection> connection = connectionForSingle(gc)) {
        request_.emplace(*connection);
    }
}

void SingleBatch::ask(SingleOpcode opcode, Words arguments, EarlyReply& early) {
    if (!request_) return;
    withAddress(opcode, contextTag_, [&](Words address) {
        request_->followWith(opcode.kind, address, arguments, early);
    });
}

Reply SingleBatch::awaitReply(SingleOpcode opcode, Words arguments, Bytes data) & {
    if (!request_) return Reply();
    withAddress(opcode, contextTag_, [&](Words address) {
        request_->followWith(opcode.kind, address, arguments, data);
    });
    return request_->awaitReply();
}

std::size_t SingleRequest::maxDataSize(const OglContext* gc, std::size_t argumentCount) {
    constexpr std::size_t kVendorCodeAndTag = 2;
    // The vendor code is counted even for a single, which has none: three arguments count as five
    // words, though a single sends four.
    return Request::maxDataSize(recordOf(gc).currentDisplay, kVendorCodeAndTag + argumentCount);
}

std::size_t readValues(Reply& reply, void* values, std::size_t valueSize, std::size_t capacity) {
    const auto fields = reply.fields<SingleReply>();
    const std::size_t count = std::min<std::size_t>(fields.count, capacity);
    if (count == 0) return 0;
    // A lone value travels inside the fields, several travel behind them. The server's count
    // decides, not the capped one: with a count of 4 and a capacity of 1, the value must be read
    // from behind the fields.
    if (fields.count == 1) {
        std::memcpy(values, fields.values, valueSize);
        return 1;
    }
    // Tests all that the server claims, not just what fits in `values`.
    if (fields.count * valueSize > reply.remaining()) return 0;
    return reply.read(writableBytesAt(values, count * valueSize)) ? count : 0;
}

uint32_t askResult(OglContext* gc, SingleOpcode opcode, Words arguments) {
    SingleRequest request(gc, opcode, arguments);
    return request.awaitReply().fields<SingleReply>().result;
}

}  // namespace qor
