// Making and freeing the record of one directly drawn drawable. The caller holds ThreadHashLock.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

/// Finds out what `xid` is, introduces it to the core module and puts its record on the display's
/// list. Returns null if any of that fails; no X error reaches the application.
///
/// A window or pixmap takes the screen and configuration of `context`. Without a context, a window
/// takes those of its own visual and a pixmap gets no record.
GlxDrawable* cglxdCreateGlxDrawable(GlxDisplayPrivate& display, const GlxClientContext* context,
                                    XID xid, unsigned ownerSlot);

/// `record` is on no list, and no context uses it.
void cglxdFreeGlxDrawable(GlxDrawable* record);

}  // namespace qor
