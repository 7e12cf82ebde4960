#pragma once

#include <cstddef>

namespace qor::bench {

/// The loop around a call that takes a nanosecond. It does nothing else, and lies alike in memory
/// for every `Vertex`, so that it neither dilutes nor tilts a ratio.
template <auto Vertex>
[[gnu::noinline, gnu::aligned(64)]] void callRepeatedly(std::size_t count) {
    for (; count > 0; --count) Vertex(0.0F, 0.0F, 0.0F);
}

}  // namespace qor::bench
