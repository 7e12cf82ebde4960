#include "indirect/single_request.h"

#include <algorithm>
#include <cstring>

#include "indirect/unsized_call.h"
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

bool canSendNames(OglContext* gc, GLsizei n, const GLuint* names) {
    if (!recordOf(gc).currentDisplay) return false;
    if (n < 0) {
        static_cast<void>(refuseUnsizedCall(gc, GL_INVALID_VALUE));
        return false;
    }
    if (n > 0 && !names) {
        recordError(*gc->clientState, GL_INVALID_VALUE);
        return false;
    }
    return true;
}

void generateNames(OglContext* gc, SingleOpcode opcode, GLsizei n, GLuint* names) {
    if (n < 0 && refuseUnsizedCall(gc, GL_INVALID_VALUE)) return;
    SingleRequest request(gc, opcode, {n});
    Reply reply = request.awaitReply();
    if (n > 0) static_cast<void>(reply.read(writableBytesAt(names, n * sizeof(GLuint))));
}

void deleteNames(OglContext* gc, SingleOpcode opcode, GLsizei n, const GLuint* names) {
    forEachNameBatch(gc, n, names, [&](Names batch) {
        sendSingle(gc, opcode, {batch.size()}, std::as_bytes(batch));
        return true;
    });
}

}  // namespace qor
