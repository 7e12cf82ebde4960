// Core modules that draw nothing and take a known time. Their screens, contexts and drawables are
// those of the tracing module; only the commands are their own.
#pragma once

#include <chrono>
#include <cstddef>

#pragma GCC visibility push(default)
namespace qor::bench {

/// How long the core computes in each command, in steps of dependent arithmetic.
struct CommandCost {
    std::size_t steps;
};

/// Every command returns at once.
inline constexpr CommandCost kIdle{0};

/// Times the steps on this machine.
CommandCost costOf(std::chrono::nanoseconds duration);

/// Has the direct contexts of this process rendered at `cost`. Like a real module the core keeps
/// the client state. It traces glPassThrough alone, which shows what road commands take.
void useModelCore(CommandCost cost);

}  // namespace qor::bench
#pragma GCC visibility pop
