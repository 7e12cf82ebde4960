// Finding out where a SPARC threads library keeps the thread id, from the code of its thr_self.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qor {

inline constexpr std::size_t kScannedInstructions = 16;

/// The offset in the first load from the thread register, or else in a load from the pointer that
/// a call at the very start has returned.
std::optional<int> scanForThreadIdOffset(std::span<const uint32_t, kScannedInstructions> code);

}  // namespace qor
