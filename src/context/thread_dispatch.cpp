/*
 * Builds four constant dispatch tables at compile time by visiting each slot of a table type and
 * storing the twin instantiated for that slot.
 */
#include "context/thread_dispatch.h"

#include "context/thread_twins.h"

// The per-vertex twins are built in vertex_thread_dispatch.cpp.
#define GL_TWIN_LINKAGE extern
#include "context/vertex_twins.def"
#undef GL_TWIN_LINKAGE

namespace qor {
namespace {

template <typename Table>
constexpr Table cglxInitApiMTTable() {
    // The slot, a pointer to member, is both the field written and the twin's template argument,
    // so an entry cannot forward to a slot other than its own.
    Table table{};
    forEachSlot<Table>([&]<auto Slot>(SlotInfo) { table.*Slot = cglxMT<Slot>; });
    return table;
}

template <typename Table>
constexpr Table cglxInitApiMTILTable() {
    Table table{};
    forEachSlot<Table>([&]<auto Slot>(SlotInfo) { table.*Slot = cglxMTIL<Slot>; });
    return table;
}

}  // namespace

constinit const ProcTable __glApiMTProcTable = cglxInitApiMTTable<ProcTable>();
constinit const PrimTable __glApiMTPrimTable = cglxInitApiMTTable<PrimTable>();
constinit const ProcTable __glApiMTILProcTable = cglxInitApiMTILTable<ProcTable>();
constinit const PrimTable __glApiMTILPrimTable = cglxInitApiMTILTable<PrimTable>();

}  // namespace qor
