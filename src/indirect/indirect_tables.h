// The tables of every indirect context: their slots encode commands as GLX protocol.
#pragma once

#include "glcore/tables.h"

namespace qor {

/// Empty until the library's start-up has run the two initialisers on them.
extern ProcTable __glIndirectTable;
extern PrimTable __glIndirectPrimTable;

/// They fill every slot that has an entry point, and leave the others null. Some encoders call
/// others through `__glIndirectPrimTable`, so a copy of the tables needs that instance filled too.
void init_IndirectTable(ProcTable& table);
void init_IndirectPrimTable(PrimTable& table);

}  // namespace qor
