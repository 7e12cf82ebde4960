/*
 * Builds the two command tables whose functions run the client-state keeper, if there is one, and
 * then log the call through trace(). The tables are static and replaceCommands() overwrites them
 * in place, so a context that already points to them follows the change. Flush and finish also
 * call a hook afterwards, if one is set.
 */
#include <atomic>
#include <set>

#include "tracing/module.h"

namespace qor::test::tracing {
namespace {

constinit std::atomic<PostHook> afterFlush = nullptr;
constinit std::atomic<PostHook> afterFinish = nullptr;

// A slot's function has a fixed signature with no room for its name, so the name is kept per slot.
// makeTable() sets it before the table can be used.
template <auto Slot>
const char* slotName = nullptr;

/// Returns the keeper's result, if the command has both.
template <auto Slot, typename... Args>
Value keepClientState(OglContext* gc, Args... args) {
    if constexpr (std::is_same_v<TableOf<Slot>, ProcTable>) {
        if (const auto keeper = clientStateKeepers().*Slot) {
            if constexpr (!std::is_void_v<ResultOf<Slot>>) return keeper(gc, args...);
            keeper(gc, args...);
        }
    }
    return {};
}

template <auto Slot, typename Result, typename... Args>
Result traced(OglContext* gc, Args... args) {
    // The keeper runs while the arguments are evaluated, so trace() and its hooks find the client
    // state already changed. The keeper's result is what the command returns unless a hook changes
    // it.
    const Value result = trace(slotName<Slot>, gc, {args...}, keepClientState<Slot>(gc, args...));
    if constexpr (!std::is_void_v<Result>) return result.as<Result>();
}

template <auto Slot, std::atomic<PostHook>& After, typename... Args>
void tracedWithPostHook(OglContext* gc, Args... args) {
    traced<Slot, void>(gc, args...);
    // One load into a local: a second load could find null if setPostHooks() ran in between.
    if (const PostHook hook = After) hook();
}

template <typename Table>
Table makeTable() {
    Table table{};
    forEachSlot<Table>([&]<auto Slot>(SlotInfo slot) {
        slotName<Slot> = slot.name;
        table.*Slot = traced<Slot>;
    });
    if constexpr (std::is_same_v<Table, ProcTable>) {
        table.Flush = tracedWithPostHook<&ProcTable::Flush, afterFlush>;
        table.Finish = tracedWithPostHook<&ProcTable::Finish, afterFinish>;
    }
    return table;
}

template <typename Table>
Table& theTable() {
    static Table table = makeTable<Table>();
    return table;
}

}  // namespace

template <typename Table>
const Table& tracingTable() {
    return theTable<Table>();
}
template const ProcTable& tracingTable();
template const PrimTable& tracingTable();

void replaceCommands(const ProcTable& procTable, const PrimTable& primTable) {
    ProcTable& table = theTable<ProcTable>();
    forEachSlot<ProcTable>([&]<auto Slot>(SlotInfo) {
        const auto keeper = clientStateKeepers().*Slot;
        // The keeper takes precedence, so the client state stays up to date whatever the given
        // table does. VertexPointer, for instance, goes to its keeper and is no longer logged.
        table.*Slot = keeper ? keeper : procTable.*Slot;
    });
    // This one goes on being logged, even after the replacement.
    table.PassThrough = traced<&ProcTable::PassThrough>;
    theTable<PrimTable>() = primTable;
}

void setPostHooks(PostHook postFlush, PostHook postFinish) {
    afterFlush = postFlush;
    afterFinish = postFinish;
    trace("setPostHooks", 0, {postFlush != nullptr, postFinish != nullptr});
}

bool isCommandName(std::string_view name) {
    static const std::set<std::string_view> kNames = {
#define GL_COMMAND(entry, command, ...) #command,
#include "glcore/prim_commands.def"
#include "glcore/proc_commands.def"
#undef GL_COMMAND
    };
    return kNames.contains(name);
}

}  // namespace qor::test::tracing
