#include "indirect/single_request.h"

#include <algorithm>
#include <cstring>

#include "wire/render_buffer.h"

namespace qor {

SingleRequest::SingleRequest(OglContext* gc, SingleOpcode opcode, Words arguments, Bytes data) {
    GlxClientContext& context = recordOf(gc);
    if (!context.currentDisplay) return;
    flushRenderBuffer(context);

    const Words tagged = {context.contextTag};
    const Words vendorTagged = {opcode.vendorCode, context.contextTag};
    request_.emplace(connectionOf(context), opcode.kind,
                     opcode.isVendorPrivate() ? vendorTagged : tagged, arguments, data);
}

Reply SingleRequest::awaitReply() & { return request_ ? request_->awaitReply() : Reply(); }

std::size_t SingleRequest::maxDataSize(const OglContext* gc, std::size_t argumentCount) {
    constexpr std::size_t kVendorCodeAndTag = 2;
    return Request::maxDataSize(recordOf(gc).currentDisplay, kVendorCodeAndTag + argumentCount);
}

std::size_t readValues(Reply& reply, void* values, std::size_t valueSize, std::size_t capacity) {
    const auto fields = reply.fields<SingleReply>();
    const std::size_t count = std::min<std::size_t>(fields.count, capacity);
    if (count == 0) return 0;
    if (fields.count == 1) {
        std::memcpy(values, fields.values, valueSize);
        return 1;
    }
    if (fields.count * valueSize > reply.remaining()) return 0;
    return reply.read(writableBytesAt(values, count * valueSize)) ? count : 0;
}

uint32_t askResult(OglContext* gc, SingleOpcode opcode, Words arguments) {
    SingleRequest request(gc, opcode, arguments);
    return request.awaitReply().fields<SingleReply>().result;
}

}  // namespace qor
