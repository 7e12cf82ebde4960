#pragma once

#include <cstddef>

namespace qor {

/// Copies `size` bytes, and reverses those of each element. `elementSize` is 2 or 4 and divides
/// `size`. Neither address needs to be aligned.
void copySwapped(const std::byte* from, std::byte* to, std::size_t size, unsigned elementSize);

}  // namespace qor
