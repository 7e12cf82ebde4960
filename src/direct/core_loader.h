// Loading a display's core module, and having it set up the screens.
#pragma once

#include "context/display_record.h"

namespace qor {

/// Fills the operations of a screen record, loading the display's module if this is its first.
/// A module that is missing or refuses is not tried again; a screen that fails is.
/// The caller holds ThreadHashLock.
bool __glxcLoadInitModule(GlxDisplayPrivate& display, int screen, unsigned threadHashSize);

}  // namespace qor
