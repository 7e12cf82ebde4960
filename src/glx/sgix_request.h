#pragma once

#include "context/display_record.h"
#include "wire/request.h"

namespace qor {

/// Sends an SGIX request that returns no data. The Qor server acknowledges these, and false means
/// that it refused. Other servers never answer, so their errors come later, as usual in X.
inline bool sendSgixRequest(const GlxDisplayPrivate& display, VendorCode code, Words fields,
                            Bytes data = {}) {
    const GlxRequest kind =
        display.isQorServer ? GlxRequest::VendorPrivateWithReply : GlxRequest::VendorPrivate;
    Request request(connectionOf(display), kind, {code, kNoContextTag}, fields, data);
    return !display.isQorServer || request.awaitReply();
}

}  // namespace qor
