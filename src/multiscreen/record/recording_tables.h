// The tables of recording mode, which all multi-screen contexts share.
#pragma once

#include "context/client_context.h"

namespace qor {

/// A slot is null where no command can arrive.
extern const ProcTable xiMt_ProcTable;
extern const PrimTable xiMt_PrimTable;

/// The tables and hooks, without a handle.
MultiScreenDispatch recordingMode();

}  // namespace qor
