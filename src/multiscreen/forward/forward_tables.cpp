/*
 * Builds the forwarding tables at compile time and pairs them with the hooks for swapping and
 * video resizing. The rows of proc_forwarders.def expand to template forwarders, copies that may
 * read back, or hand-written functions. forwardingMode() chooses between two procedure tables that
 * differ only in three list commands.
 */
#include "multiscreen/forward/forward_tables.h"

#include "multiscreen/forward/forwarders.h"
#include "multiscreen/forward/special_forwarders.h"

namespace qor {
namespace {

constexpr ProcTable initDtProcTable() {
    ProcTable table{};
    // One function can serve all of these slots because its argument tells it which slot to call
    // on each screen.
    for (const auto slot : kBeginSlots) table.*slot = xiDt_Begin;
#define FORWARD(forwardingClass, name) table.name = xiDt_##forwardingClass<&ProcTable::name>;
#define COPY(name) table.name = xiDt_Copy<&ProcTable::name, read_back::name>;
#define SPECIAL(name) table.name = xiDt_##name;
#include "multiscreen/forward/proc_forwarders.def"
#undef SPECIAL
#undef COPY
#undef FORWARD
    return table;
}

/// Whatever may stand between glBegin and glEnd is drawing, so this table needs no list.
constexpr PrimTable initDtPrimTable() {
    PrimTable table{};
    forEachSlot<PrimTable>([&]<auto Slot>(SlotInfo slot) {
        if (slot.entry != EntryKind::Reserved) table.*Slot = xiDt_Enabled<Slot>;
    });
    // Has to follow the loop, which would otherwise overwrite these slots with xiDt_Enabled.
    table.CallList = xiDt_CallList;
    table.CallLists = xiDt_CallLists;
    table.ArrayElementServerQOR = nullptr;
    return table;
}

constexpr ProcTable withUnsharedLists(ProcTable table) {
    table.NewList = xiDtns_NewList;
    table.EndList = xiDtns_EndList;
    // Each screen owns its lists here, so even a suspended one must delete them.
    table.DeleteLists = xiDt_All<&ProcTable::DeleteLists>;
    return table;
}

constinit const ProcTable xiDtns_ProcTable = withUnsharedLists(initDtProcTable());

}  // namespace

constinit const ProcTable xiDt_ProcTable = initDtProcTable();
constinit const PrimTable xiDt_PrimTable = initDtPrimTable();

MultiScreenDispatch forwardingMode(bool shareLists) {
    // enterMode() replaces the null handle with the primary's.
    return {{nullptr, shareLists ? &xiDt_ProcTable : &xiDtns_ProcTable, &xiDt_PrimTable},
            xiDt_SwapBuffers,
            xiDt_VideoResizeQOR};
}

}  // namespace qor
