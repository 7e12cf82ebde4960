#pragma once

#include "base/bytes.h"
#include "glcore/ogl_context.h"
#include "multiscreen/record/entry.h"

namespace qor {

/// Replays the entries of one buffer on one screen. Returns the last opcode, or Noop for none.
Opcode replayEntries(OglContext* gc, Bytes buffer);

}  // namespace qor
