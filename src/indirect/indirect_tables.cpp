#include "indirect/indirect_tables.h"

#include "context/client_context.h"
#include "glcore/slots.h"
#include "indirect/arrays/array_commands.h"
#include "indirect/commands/commands.h"
#include "indirect/pixels/pixels.h"
#include "indirect/queries/queries.h"

namespace qor {

constinit ProcTable __glIndirectTable{};
constinit PrimTable __glIndirectPrimTable{};

namespace {

/// The encoders of the proc table, which it holds behind outsideBeginEnd().
constinit ProcTable encoders{};

/// The commands of the proc table that may stand between glBegin and glEnd, one a line. Those of
/// the prim table all may, and so pay for no test.
template <auto Slot>
constexpr bool mayFollowBegin = false;
template <>
constexpr bool mayFollowBegin<&ProcTable::End> = true;

/// Any other command there is refused, since a server may answer it all the same: a query with
/// values that it has no right to, such as thousands for a pixel map that holds one.
///
/// The client counts what glBegin and glEnd themselves execute (see `BeginEndState`), and stops
/// counting at a call of display lists, until its own next glBegin or glEnd. So it refuses nothing
/// that the server would take.
template <auto Slot, typename Result, typename... Args>
Result outsideBeginEnd(OglContext* gc, Args... args) {
    if (recordOf(gc).beginEnd.inside) [[unlikely]] {
        recordError(gc, GL_INVALID_OPERATION);
        return Result();
    }
    return (encoders.*Slot)(gc, args...);
}

}  // namespace

void init_IndirectTable(ProcTable& table) {
    encoders = {};
    installGeometryCommands(encoders);
    installStateCommands(encoders);
    installImagingCommands(encoders);
    installEvaluatorMaps(encoders);
    installListCommands(encoders);
    installCompressedGeometry(encoders);
    installClientCommands(encoders);
    installObjectRequests(encoders);
    installParameterQueries(encoders);
    installStateQueries(encoders);
    installRenderModes(encoders);
    installArrayCommands(encoders);
    installImageCommands(encoders);
    installTextureImageCommands(encoders);
    installImageQueries(encoders);

    table = encoders;
    forEachSlot<ProcTable>([&]<auto Slot>(SlotInfo) {
        if (table.*Slot && !mayFollowBegin<Slot>) table.*Slot = outsideBeginEnd<Slot>;
    });
}

void init_IndirectPrimTable(PrimTable& table) {
    table = {};
    installVertexCommands(table);
    installVertexCombinations(table);
    installListCommands(table);
    installArrayCommands(table);
}

}  // namespace qor
