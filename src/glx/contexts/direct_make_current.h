#pragma once

#include "context/client_context.h"

namespace qor {

/// The `makeCurrentMethod` of a direct context. The calling thread has no context, or a direct one
/// of any display that is open, and holds ThreadHashLock.
Bool cglxdMakeCurrent(Display* dpy, XID draw, XID read, GlxClientContext* context);

}  // namespace qor
