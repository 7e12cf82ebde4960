#include "indirect/indirect_tables.h"

#include "indirect/arrays/array_commands.h"
#include "indirect/commands/commands.h"
#include "indirect/pixels/pixels.h"
#include "indirect/queries/queries.h"

namespace qor {

constinit ProcTable __glIndirectTable{};
constinit PrimTable __glIndirectPrimTable{};

void init_IndirectTable(ProcTable& table) {
    table = {};
    installGeometryCommands(table);
    installStateCommands(table);
    installImagingCommands(table);
    installEvaluatorMaps(table);
    installListCommands(table);
    installCompressedGeometry(table);
    installClientCommands(table);
    installObjectRequests(table);
    installParameterQueries(table);
    installStateQueries(table);
    installRenderModes(table);
    installArrayCommands(table);
    installImageCommands(table);
    installTextureImageCommands(table);
    installImageQueries(table);
}

void init_IndirectPrimTable(PrimTable& table) {
    table = {};
    installVertexCommands(table);
    installVertexCombinations(table);
    installListCommands(table);
    installArrayCommands(table);
}

}  // namespace qor
