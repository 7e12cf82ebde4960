#pragma once

#include "context/display_record.h"
#include "wire/display_and_hash_lock.h"
#include "wire/request.h"

namespace qor {

/// Sends an SGIX request that returns no data. The Qor server acknowledges these, and false means
/// that it refused. Other servers never answer, so their errors come later, as usual in X.
///
/// The acknowledgement is awaited outside the calling thread's DisplayAndHashLock, if it is in
/// one, which must have claimed beforehand what has to stay put.
inline bool sendSgixRequest(const GlxDisplayPrivate& display, VendorCode code, Words fields,
                            Bytes data = {}) {
    const Connection connection = connectionOf(display);
    const Words address = {code, kNoContextTag};
    if (!display.isQorServer) {
        const Request request(connection, GlxRequest::VendorPrivate, address, fields, data);
        return true;
    }
    const RoundTripAside aside;
    Request request(connection, GlxRequest::VendorPrivateWithReply, address, fields, data);
    return static_cast<bool>(request.awaitReply());
}

}  // namespace qor
