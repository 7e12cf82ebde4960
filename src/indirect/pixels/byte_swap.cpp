#include "indirect/pixels/byte_swap.h"

#include <algorithm>
#include <cstdint>

#include "base/bytes.h"

namespace qor {
namespace {

// Spelled out as vectors, because baseline x86-64 has no byte shuffle and the compiler therefore
// leaves a loop over __builtin_bswap32 scalar.
using Shorts [[gnu::vector_size(16)]] = uint16_t;

template <unsigned ElementSize>
Shorts swapped(Shorts block) {
    if constexpr (ElementSize == sizeof(uint32_t)) {
        block = __builtin_shufflevector(block, block, 1, 0, 3, 2, 5, 4, 7, 6);
    }
    return block << 8 | block >> 8;
}

template <unsigned ElementSize>
void copySwapped(const std::byte* from, std::byte* to, std::size_t size) {
    std::size_t done = 0;
#pragma GCC unroll 4
    for (; done + sizeof(Shorts) <= size; done += sizeof(Shorts)) {
        store(to + done, swapped<ElementSize>(load<Shorts>(from + done)));
    }
    for (; done < size; done += ElementSize) {
        std::reverse_copy(from + done, from + done + ElementSize, to + done);
    }
}

}  // namespace

void copySwapped(const std::byte* from, std::byte* to, std::size_t size, unsigned elementSize) {
    if (elementSize == sizeof(uint16_t)) {
        copySwapped<sizeof(uint16_t)>(from, to, size);
    } else {
        copySwapped<sizeof(uint32_t)>(from, to, size);
    }
}

}  // namespace qor
