// Whether a drawable is the one that the calling thread draws to.
#pragma once

#include "context/current_context.h"
#include "wire/protocol.h"

namespace qor {

/// The tag that orders a request about `drawable` behind the commands that draw to it.
inline uint32_t contextTagFor(const Display* dpy, XID drawable) {
    const GlxClientContext* context = contextDrawingTo(dpy, drawable);
    return context ? context->contextTag : kNoContextTag;
}

}  // namespace qor
