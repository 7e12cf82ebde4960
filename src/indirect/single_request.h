// GL commands that travel outside the render stream, each as a request of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "context/client_context.h"
#include "wire/protocol.h"
#include "wire/reply.h"
#include "wire/request.h"

namespace qor {

/// Which request carries a command: one of the functions below says.
struct SingleOpcode {
    GlxRequest kind;
    uint32_t vendorCode;

    constexpr bool isVendorPrivate() const {
        return kind == GlxRequest::VendorPrivate || kind == GlxRequest::VendorPrivateWithReply;
    }
};

constexpr SingleOpcode single(uint8_t opcode) { return {static_cast<GlxRequest>(opcode), 0}; }

constexpr SingleOpcode vendorPrivate(uint32_t code) { return {GlxRequest::VendorPrivate, code}; }

constexpr SingleOpcode vendorPrivateWithReply(uint32_t code) {
    return {GlxRequest::VendorPrivateWithReply, code};
}

/// Encoders ask these too, for what they need to know.
inline constexpr uint8_t kGetIntegerv = 117;
inline constexpr uint8_t kGetString = 129;

/// A query of the imaging subset: a single since GLX 1.3, an extension's request before.
inline SingleOpcode imagingQuery(const OglContext* gc, uint8_t opcode, uint32_t vendorCode) {
    const bool hasSingle = recordOf(gc).server.glxMinorVersion >= 3;
    return hasSingle ? single(opcode) : vendorPrivateWithReply(vendorCode);
}

/// A request in the name of a context: the render commands before it are sent first, and the
/// display stays locked for as long as the object lives. When the context is not current nothing
/// is sent, and the reply is a failed one.
///
/// `data` must not be longer than maxDataSize().
class SingleRequest {
public:
    SingleRequest(OglContext* gc, SingleOpcode opcode, Words arguments, Bytes data = {});

    /// It must not outlive this object.
    [[nodiscard]] Reply awaitReply() &;

    /// The most data behind `argumentCount` arguments that a current context can send in any form.
    static std::size_t maxDataSize(const OglContext* gc, std::size_t argumentCount);

private:
    std::optional<Request> request_;
};

/// Requests in the name of a context that go out together, behind the render commands before them,
/// and cost one wait: the replies of all but the last come as early replies while the client waits
/// for the last. When the context is not current nothing is sent, and every reply is a failed one.
class SingleBatch {
public:
    explicit SingleBatch(OglContext* gc);

    /// Queues a request whose reply `early` takes; at most Request::kMaxEarlyReplies of them.
    void ask(SingleOpcode opcode, Words arguments, EarlyReply& early);

    /// Sends the last request and waits for every reply. It must not outlive this object.
    [[nodiscard]] Reply awaitReply(SingleOpcode opcode, Words arguments, Bytes data = {}) &;

private:
    uint32_t contextTag_ = 0;
    std::optional<Request> request_;
};

/// The fields of a reply to a SingleRequest.
struct SingleReply {
    uint32_t result;
    uint32_t count;      ///< Of the values. 0 when the server refused.
    uint32_t values[4];  ///< A lone value of any width, or an image's width, height and depth.
};
static_assert(sizeof(SingleReply) == Reply::kFieldsSize);

/// Stores the values of a reply, at most `capacity` of them, and returns how many it stored: none
/// when the reply has failed, or is shorter than it claims.
std::size_t readValues(Reply& reply, void* values, std::size_t valueSize, std::size_t capacity);

/// Sends a command that has no reply.
inline void sendSingle(OglContext* gc, SingleOpcode opcode, Words arguments, Bytes data = {}) {
    const SingleRequest request(gc, opcode, arguments, data);
}

/// The result of a command, or 0 when it fails.
uint32_t askResult(OglContext* gc, SingleOpcode opcode, Words arguments);

/// Asks a query and stores its values as readValues() does.
template <typename T>
std::size_t askValues(OglContext* gc, SingleOpcode opcode, Words arguments, T* values,
                      std::size_t capacity) {
    SingleRequest request(gc, opcode, arguments);
    Reply reply = request.awaitReply();
    return readValues(reply, values, sizeof(T), capacity);
}

/// The server's value of a state variable that is one integer, or 0 when it gives none.
inline GLint askInteger(OglContext* gc, GLenum pname) {
    GLint value = 0;
    askValues(gc, single(kGetIntegerv), {pname}, &value, 1);
    return value;
}

}  // namespace qor
