#include "indirect/indirect_tables.h"

#include "dispatch/noop_tables.h"

namespace qor {

constinit ProcTable __glIndirectTable{};
constinit PrimTable __glIndirectPrimTable{};

void init_IndirectTable(ProcTable& table) { table = __glNoopProcTable; }

void init_IndirectPrimTable(PrimTable& table) { table = __glNoopPrimTable; }

}  // namespace qor
