/*
 * Puts commands that return at once, or compute for a set number of steps, in place of those of
 * the tracing module. useModelCore() stores the steps before it installs the tables whose commands
 * read them. costOf() turns a duration into steps by timing the same compute() that the commands
 * run.
 */
#include "bench/model_core.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "glcore/slots.h"
#include "tracing/tracing_core.h"

namespace qor::bench {
namespace {

constinit std::size_t stepsPerCommand = 0;

/// Each step needs the one before, also from one call to the next, so that none can overlap.
[[gnu::noinline]] void compute(std::size_t steps) {
    // One chain per thread, so that threads which render at the same time do not contend for it.
    // The TLS model saves a function call on access.
    [[gnu::tls_model("initial-exec")]] static thread_local uint64_t carried = 1;
    uint64_t value = carried;
    // Wraps around as unsigned numbers do, and stays odd, so it cannot collapse to 0: 1, 3, 15,
    // 255.
    for (; steps > 0; --steps) value *= value + 2;
    carried = value;
}

template <bool Busy, typename Result, typename... Args>
Result modelCommand(OglContext*, Args...) {
    if constexpr (Busy) compute(stepsPerCommand);
    return Result();
}

template <bool Busy, typename Table>
constexpr Table makeTable() {
    Table table{};
    forEachSlot<Table>([&]<auto Slot>(SlotInfo) { table.*Slot = modelCommand<Busy>; });
    return table;
}

template <bool Busy>
void installTables() {
    test::tracing::replaceCommands(makeTable<Busy, ProcTable>(), makeTable<Busy, PrimTable>());
}

}  // namespace

CommandCost costOf(std::chrono::nanoseconds duration) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kSteps = 100'000;
    constexpr int kTrials = 100;

    Clock::duration fastest = Clock::duration::max();
    for (int trial = 0; trial < kTrials; ++trial) {
        const Clock::time_point start = Clock::now();
        compute(kSteps);
        // The fastest trial is the one that other activity on the machine disturbed least.
        fastest = std::min(fastest, Clock::now() - start);
    }
    // If 100,000 steps took 200,000 ns, 100 ns would give 50 steps. The result is rounded down,
    // and 0 means an idle core.
    return {static_cast<std::size_t>(kSteps * duration / fastest)};
}

void useModelCore(CommandCost cost) {
    stepsPerCommand = cost.steps;
    cost.steps > 0 ? installTables<true>() : installTables<false>();
    setenv("QOR_OGL_CORETESTSO", test::tracing::modulePath().c_str(), /*overwrite=*/1);
}

}  // namespace qor::bench
