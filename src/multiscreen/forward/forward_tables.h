// The tables of per-screen forwarding, which all multi-screen contexts share.
#pragma once

#include "context/client_context.h"

namespace qor {

/// A slot is null where no command can arrive.
extern const ProcTable xiDt_ProcTable;
extern const PrimTable xiDt_PrimTable;

/// The tables and hooks, without a handle, for a chain whose screens do or don't share their lists.
MultiScreenDispatch forwardingMode(bool shareLists);

}  // namespace qor
