/*
 * Builds, at compile time, the two tables through which a context in recording mode receives its
 * commands. The installers write in layers over one combined table, and a later one replaces what
 * an earlier one put in the same slot: first forwarding as the default, then the recorders made
 * from opcodes.def, then the commands that need a recorder or query of their own, and last the
 * array and draw commands. Their order is therefore part of the result. The finished object is cut
 * down to its ProcTable and PrimTable halves, which recordingMode hands out together with the swap
 * and resize hooks.
 */
#include "multiscreen/record/recording_tables.h"

#include "multiscreen/record/arrays/array_recorders.h"
#include "multiscreen/record/arrays/draw_recorders.h"
#include "multiscreen/record/control_recorders.h"
#include "multiscreen/record/copy_recorders.h"
#include "multiscreen/record/list_recorders.h"
#include "multiscreen/record/name_recorders.h"
#include "multiscreen/record/query_recorders.h"
#include "multiscreen/record/recorders.h"
#include "multiscreen/record/texture_recorders.h"

namespace qor {
namespace {

/// What has no entry, the queries above all, is forwarded once the workers are idle.
constexpr void installDefaults(ProcTable& table) {
    forEachSlot<ProcTable>([&]<auto Slot>(SlotInfo slot) {
        // Local slots stay null from the value-initialized table unless a later installer fills
        // them.
        if (slot.entry != EntryKind::Local) table.*Slot = xiPut_Forwarded<Slot>;
    });
    table.GetIndicesArrayQOR = nullptr;
}

/// A command with a result cannot be left to the workers, even though it has an opcode.
template <auto Slot, Opcode Code>
constexpr void installEntry(BothTables& tables) {
    // A slot that returns something keeps the xiPut_Forwarded of installDefaults, which waits for
    // the workers and can pass a result back.
    if constexpr (std::is_void_v<ResultOf<Slot>>) tables.*Slot = xiPut<Code>;
}

constexpr void installEntries(BothTables& tables) {
#define XI_COMMAND(name, ...) installEntry<&BothTables::name, Opcode::name>(tables);
#define XI_VECTOR(name, scalar, ...)   \
    tables.name = xiPut<Opcode::name>; \
    tables.scalar = xiPut_Scalars<Opcode::name>;
// These rows replay through xiExe_ functions and need not match a slot of the same name, so they
// install nothing here. Those that a command does start are assigned by hand below.
#define XI_SPECIAL(...)
#include "multiscreen/record/opcodes.def"

    // All the begin slots share one recorder. The primitive index it stores is what xiExe_Begin
    // later uses to pick the screen's own slot out of kBeginSlots.
    for (const auto slot : kBeginSlots) tables.*slot = xiPut<Opcode::Begin>;
    tables.ReadPixels = xiPut<Opcode::ReadPixels>;
    tables.FeedbackBuffer = xiPut<Opcode::FeedbackBuffer>;
    tables.SelectBuffer = xiPut<Opcode::SelectBuffer>;

    // The four scalars are packed where the vector form puts its values, so both forms replay
    // through the one vector opcode.
    tables.ProgramLocalParameter4dARB = xiPut_Scalars<Opcode::ProgramLocalParameter4dvARB>;
    // The value is read through the pointer at the call, so the application may change its memory
    // before a worker replays the entry.
    tables.ReplacementCodeuivQOR = xiPut_Pointee<Opcode::ReplacementCodeuiQOR>;
    tables.ReplacementCodeusvQOR = xiPut_Pointee<Opcode::ReplacementCodeusQOR>;
    tables.ReplacementCodeubvQOR = xiPut_Pointee<Opcode::ReplacementCodeubQOR>;
    tables.PixelTransformParameterfvEXT = xiPut_Pointee<Opcode::PixelTransformParameterfEXT>;
    tables.PixelTransformParameterivEXT = xiPut_Pointee<Opcode::PixelTransformParameteriEXT>;
}

constexpr void installSpecialRecorders(ProcTable& table) {
    table.Finish = xiPut_Finish;
    table.Flush = xiPut_Flush;
    table.End = xiPut_End;
    table.DrawBuffer = xiPut_DrawBuffer;

    table.NewList = xiPut_NewList;
    table.EndList = xiPut_EndList;
    table.DeleteLists = xiPut_DeleteLists;

    table.BindTexture = xiPut_BindTexture;
    table.DeleteTextures = xiPut_DeleteTextures;
    table.PushAttrib = xiPut_PushAttrib;
    table.PopAttrib = xiPut_PopAttrib;
    // The opcode serves the recorded path and the slot the direct one; both must name the same
    // command, as xiPut_TexParameter chooses between them at each call.
    table.TexParameterf = xiPut_TexParameter<Opcode::TexParameterf, &ProcTable::TexParameterf>;
    table.TexParameteri = xiPut_TexParameter<Opcode::TexParameteri, &ProcTable::TexParameteri>;
    table.TexParameterfv = xiPut_TexParameter<Opcode::TexParameterfv, &ProcTable::TexParameterfv>;
    table.TexParameteriv = xiPut_TexParameter<Opcode::TexParameteriv, &ProcTable::TexParameteriv>;

#define COPY(name) table.name = xiPut_Copy<Opcode::name, read_back::name>
    COPY(CopyPixels);
    COPY(CopyTexImage1D);
    COPY(CopyTexImage2D);
    COPY(CopyTexSubImage1D);
    COPY(CopyTexSubImage2D);
    COPY(CopyTexSubImage3D);
    COPY(CopyColorTable);
    COPY(CopyColorSubTable);
    COPY(CopyConvolutionFilter1D);
    COPY(CopyConvolutionFilter2D);
#undef COPY
}

/// Those that are not answered as when forwarding.
constexpr void installSpecialQueries(ProcTable& table) {
    table.GenLists = xiPut_GenLists;
    table.IsList = xiPut_IsList;
    table.GenTextures = xiPut_GenTextures;
    table.IsTexture = xiPut_IsTexture;
    table.GetString = xiPut_GetString;
    table.DeleteQueries = xiPut_DeleteQueries;
    // These go to the primary alone, after the wait, instead of through the forwarding table.
    table.GenProgramsARB = xiPut_Query<&ProcTable::GenProgramsARB>;
    table.MapBufferARB = xiPut_Query<&ProcTable::MapBufferARB>;

    // These concern the monitor, not what was recorded, and so don't wait for the workers.
    table.GetVideoSyncSGI = xiDt_Primary<&ProcTable::GetVideoSyncSGI>;
    table.WaitVideoSyncSGI = xiDt_Primary<&ProcTable::WaitVideoSyncSGI>;
}

constexpr BothTables initMtTables() {
    BothTables tables{};
    installDefaults(tables);
    installEntries(tables);
    installSpecialRecorders(tables);
    installSpecialQueries(tables);
    installArrayRecorders(tables);
    installDrawRecorders(tables, tables);
    return tables;
}

}  // namespace

// Each initializer builds the whole set and keeps one base of it. Since constinit demands constant
// initialization, the tables are ready before any constructor of a static object runs.
constinit const ProcTable xiMt_ProcTable = initMtTables();
constinit const PrimTable xiMt_PrimTable = initMtTables();

MultiScreenDispatch recordingMode() {
    return {{nullptr, &xiMt_ProcTable, &xiMt_PrimTable}, xiPut_SwapBuffers, xiPut_VideoResizeQOR};
}

}  // namespace qor
