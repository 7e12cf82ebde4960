// The tables that a multi-threaded program's GL calls pass through. Their entries ignore the handle
// they are given and call the same slot of the calling thread's own context.
#pragma once

#include "glcore/tables.h"

namespace qor {

/// These ask the threads library for the thread's id.
extern const ProcTable __glApiMTProcTable;
extern const PrimTable __glApiMTPrimTable;

/// These read it at `__glXThreadIdOffset` from the thread register.
extern const ProcTable __glApiMTILProcTable;
extern const PrimTable __glApiMTILPrimTable;

}  // namespace qor
