// Attaching direct contexts to their drawables in the core module. The caller holds ThreadHashLock,
// and `slot` is its hash slot.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

/// Binds one client record: an ordinary context, or one screen of a chain. `read` may be 0, and
/// `previous` may be `dummyContext`. When the core module refuses, `context` is left without
/// drawables; after any other failure it keeps the ones it had.
bool cglxdMakeGlxDrawCurrent(GlxDisplayPrivate& display, XID draw, XID read,
                             GlxClientContext& context, const GlxClientContext& previous,
                             unsigned slot);

/// Releases one client record from the core module and from its drawables. Returns whether the
/// core module agreed; the record is without drawables either way.
bool unbindContext(GlxClientContext& context);

/// Lets any thread's sweep remove what the screens of `context` draw to, once it is gone.
void disownDrawables(GlxClientContext& context, unsigned slot);

/// Takes the drawables that are gone away from every screen of `context`.
void cglxdFreeZombieGlxDrawables(GlxClientContext& context, unsigned slot);

}  // namespace qor
