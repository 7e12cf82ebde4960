#pragma once

#include "glcore/tables.h"

namespace qor {

/// They absorb the commands of a thread without a context. Every slot does nothing and returns 0.
extern const ProcTable __glNoopProcTable;
extern const PrimTable __glNoopPrimTable;

}  // namespace qor
