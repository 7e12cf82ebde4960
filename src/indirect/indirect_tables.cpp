#include "indirect/indirect_tables.h"

#include <type_traits>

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

template <auto Slot, auto Other>
consteval bool isSameSlot() {
    if constexpr (std::is_same_v<decltype(Slot), decltype(Other)>) {
        return Slot == Other;
    } else {
        return false;
    }
}

template <auto Slot, auto... Slots>
constexpr bool isOneOf = (isSameSlot<Slot, Slots>() || ...);

/// The commands that OpenGL executes at once, and never puts into the display list being compiled:
/// the queries, the names, the lists themselves, the client's state and the synchronisation.
template <auto Slot>
constexpr bool executedAtOnce = isOneOf<
    Slot, &ProcTable::GenLists, &ProcTable::IsList, &ProcTable::DeleteLists, &ProcTable::NewList,
    &ProcTable::EndList, &ProcTable::GenTextures, &ProcTable::DeleteTextures,
    &ProcTable::AreTexturesResident, &ProcTable::IsTexture, &ProcTable::FeedbackBuffer,
    &ProcTable::SelectBuffer, &ProcTable::RenderMode, &ProcTable::Flush, &ProcTable::Finish,
    &ProcTable::PixelStorei, &ProcTable::PixelStoref, &ProcTable::ReadPixels,
    &ProcTable::ReadVideoPixelsQOR, &ProcTable::ReadSamplesQOR,
    // The client's state
    &ProcTable::ColorPointer, &ProcTable::EdgeFlagPointer, &ProcTable::IndexPointer,
    &ProcTable::NormalPointer, &ProcTable::TexCoordPointer, &ProcTable::VertexPointer,
    &ProcTable::ReplacementCodePointerQOR, &ProcTable::InterleavedArrays,
    &ProcTable::EnableClientState, &ProcTable::DisableClientState, &ProcTable::ClientActiveTexture,
    &ProcTable::PushClientAttrib, &ProcTable::PopClientAttrib, &ProcTable::LockArraysEXT,
    &ProcTable::UnlockArraysEXT, &ProcTable::GetPointerv,
    // Queries
    &ProcTable::IsEnabled, &ProcTable::GetError, &ProcTable::GetString, &ProcTable::GetBooleanv,
    &ProcTable::GetIntegerv, &ProcTable::GetFloatv, &ProcTable::GetDoublev,
    &ProcTable::GetClipPlane, &ProcTable::GetLightiv, &ProcTable::GetLightfv,
    &ProcTable::GetMaterialiv, &ProcTable::GetMaterialfv, &ProcTable::GetTexEnviv,
    &ProcTable::GetTexEnvfv, &ProcTable::GetTexGeniv, &ProcTable::GetTexGenfv,
    &ProcTable::GetTexGendv, &ProcTable::GetTexParameteriv, &ProcTable::GetTexParameterfv,
    &ProcTable::GetTexLevelParameteriv, &ProcTable::GetTexLevelParameterfv,
    &ProcTable::GetPixelMapuiv, &ProcTable::GetPixelMapusv, &ProcTable::GetPixelMapfv,
    &ProcTable::GetMapiv, &ProcTable::GetMapfv, &ProcTable::GetMapdv, &ProcTable::GetTexImage,
    &ProcTable::GetCompressedTexImage, &ProcTable::GetPolygonStipple, &ProcTable::GetColorTable,
    &ProcTable::GetColorTableParameteriv, &ProcTable::GetColorTableParameterfv,
    &ProcTable::GetConvolutionFilter, &ProcTable::GetSeparableFilter,
    &ProcTable::GetConvolutionParameteriv, &ProcTable::GetConvolutionParameterfv,
    &ProcTable::GetHistogram, &ProcTable::GetHistogramParameteriv,
    &ProcTable::GetHistogramParameterfv, &ProcTable::GetMinmax, &ProcTable::GetMinmaxParameteriv,
    &ProcTable::GetMinmaxParameterfv, &ProcTable::GetPixelTransformParameterivEXT,
    &ProcTable::GetPixelTransformParameterfvEXT, &ProcTable::GetDetailTexFuncSGIS,
    &ProcTable::GetSharpenTexFuncSGIS, &ProcTable::GetTexFilterFuncSGIS>;

/// Any other command there is refused, since a server may answer it all the same: a query with
/// values that it has no right to, such as thousands for a pixel map that holds one. While a list
/// is being compiled, though, what goes into the list is sent: the list keeps it, and its call
/// raises the error. Only the commands that are executed at once are still refused then.
///
/// The client counts what glBegin and glEnd themselves execute (see `BeginEndState`), and stops
/// counting at a call of display lists, until its own next glBegin or glEnd. So it refuses nothing
/// that the server would take.
template <auto Slot, typename Result, typename... Args>
Result outsideBeginEnd(OglContext* gc, Args... args) {
    const BeginEndState& state = recordOf(gc).beginEnd;
    if (state.inside && (executedAtOnce<Slot> || state.listMode == 0)) [[unlikely]] {
        if (!state.serverHoldsError) recordError(gc, GL_INVALID_OPERATION);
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
