#include "context/thread_dispatch.h"

#include "context/thread_hash.h"

namespace qor {
namespace {

[[gnu::always_inline]] inline const GlxContextHeader& routeOf(thread_t thread) {
    return *__glXThreadArray[hashSlotOf(thread)].load(std::memory_order_relaxed)->route;
}

template <auto Slot, typename Result, typename... Args>
Result cglxMT(OglContext*, Args... args) {
    return callSlot<Slot>(routeOf(thr_self()), args...);
}

template <auto Slot, typename Result, typename... Args>
Result cglxMTIL(OglContext*, Args... args) {
    const thread_t thread = thr_id_at(__glXThreadIdOffset.load(std::memory_order_relaxed));
    return callSlot<Slot>(routeOf(thread), args...);
}

template <typename Table>
constexpr Table cglxInitApiMTTable() {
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
