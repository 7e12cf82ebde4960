/*
 * Builds both no-op tables at compile time by pointing their slots at instances of one function
 * template that ignores its arguments.
 */
#include "dispatch/noop_tables.h"

#include "glcore/slots.h"

namespace qor {
namespace {

template <typename Result, typename... Args>
Result dummyFunc(OglContext*, Args...) {
    return Result();
}

template <typename Table>
constexpr Table makeNoopTable() {
    Table table{};
    // The slot's own type selects the Result and Args of the dummyFunc instance.
    forEachSlot<Table>([&]<auto Slot>(SlotInfo) { table.*Slot = dummyFunc; });
    return table;
}

}  // namespace

constinit const ProcTable __glNoopProcTable = makeNoopTable<ProcTable>();
constinit const PrimTable __glNoopPrimTable = makeNoopTable<PrimTable>();

}  // namespace qor
