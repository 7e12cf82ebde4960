// The commands that the GLX protocol cannot carry: generic vertex attributes, vertex and fragment
// programs, and shader objects. Each has an entry with its slot's signature, which no table holds:
// the indirect tables leave these slots empty.
#pragma once

#include <X11/Xlib.h>

#include <atomic>

#include "context/display_record.h"
#include "glcore/tables.h"

namespace qor {

/// The display set-up, which lies above the encoders. The library's start-up hands it over.
using DisplaySetUp = GlxDisplayPrivate* (*)(Display*);
inline constinit std::atomic<DisplaySetUp> unencodedQuerySetUp = nullptr;

#define UNENCODED(kind, table, name) extern const decltype(table##Table::name) cglxi##name;
#include "indirect/commands/unencoded_commands.def"
#undef UNENCODED

}  // namespace qor
