#include "indirect/indirect_tables.h"

#include "indirect/arrays/array_commands.h"
#include "indirect/commands/commands.h"
#include "indirect/pixels/pixel_encoders.h"
#include "indirect/queries/queries.h"

namespace qor {

constinit ProcTable __glIndirectTable{};
constinit PrimTable __glIndirectPrimTable{};

void init_IndirectTable(ProcTable& table) {
    table = {};
    installGeometryCommands(table);
    installStateCommands(table);
    installImagingCommands(table);
    installCompressedGeometry(table);
    installClientCommands(table);
    installObjectRequests(table);
    installParameterQueries(table);
    installStateQueries(table);
    installRenderModes(table);
    installArrayCommands(table);
    installPixelEncoders(table);
}

void init_IndirectPrimTable(PrimTable& table) {
    table = {};
    installVertexCommands(table);
    installVertexCombinations(table);
    installArrayCommands(table);
    installPixelEncoders(table);
}

}  // namespace qor
