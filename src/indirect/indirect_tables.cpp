#include "indirect/indirect_tables.h"

#include "dispatch/noop_tables.h"
#include "indirect/arrays/array_commands.h"
#include "indirect/pixels/pixel_encoders.h"

namespace qor {

constinit ProcTable __glIndirectTable{};
constinit PrimTable __glIndirectPrimTable{};

void init_IndirectTable(ProcTable& table) {
    table = __glNoopProcTable;
    installArrayCommands(table);
    installPixelEncoders(table);
}

void init_IndirectPrimTable(PrimTable& table) {
    table = __glNoopPrimTable;
    installArrayCommands(table);
    installPixelEncoders(table);
}

}  // namespace qor
