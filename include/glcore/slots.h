// What a family of slot functions needs in order to be one template.
//
// A slot is named by its member pointer, such as `&PrimTable::Vertex3f`. A family is a function
// template over the slot whose result and parameters are deduced when it is stored in that slot:
//
//     template <auto Slot, typename Result, typename... Args>
//     Result relay(OglContext* gc, Args... args);
//
//     table.Vertex3f = relay<&PrimTable::Vertex3f>;
#pragma once

#include <type_traits>

#include "glcore/tables.h"

namespace qor {

template <typename SlotPointer>
struct SlotTraits;

template <typename TableType, typename ResultType, typename... Args>
struct SlotTraits<ResultType (*TableType::*)(OglContext*, Args...)> {
    using Table = TableType;
    using Result = ResultType;
};

template <auto Slot>
using TableOf = typename SlotTraits<decltype(Slot)>::Table;

template <auto Slot>
using ResultOf = typename SlotTraits<decltype(Slot)>::Result;

/// The function in `Slot` of anything that has a `procTable` and a `primTable`.
template <auto Slot, typename Owner>
constexpr auto slotOf(const Owner& owner) {
    if constexpr (std::is_same_v<TableOf<Slot>, ProcTable>) {
        return owner.procTable->*Slot;
    } else {
        return owner.primTable->*Slot;
    }
}

/// The first column of the command lists; see tables.h.
enum class EntryKind { Exported, Vectored, Special, Local, Internal, Reserved };

struct SlotInfo {
    const char* name;
    EntryKind entry;

    /// Whether a call of the application can end up in the slot.
    constexpr bool reachable() const {
        return entry == EntryKind::Exported || entry == EntryKind::Vectored ||
               entry == EntryKind::Special;
    }
};

/// Calls `visit.operator()<Slot>(SlotInfo)` for every slot of `Table`, in slot order.
template <typename Table, typename Visitor>
constexpr void forEachSlot(Visitor&& visit) {
#define GL_COMMAND(entry, name, ...) \
    visit.template operator()<&Table::name>(SlotInfo{#name, EntryKind::entry});
    if constexpr (std::is_same_v<Table, ProcTable>) {
#include "glcore/proc_commands.def"
    } else {
#include "glcore/prim_commands.def"
    }
#undef GL_COMMAND
}

}  // namespace qor
