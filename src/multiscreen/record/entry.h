// One entry of the command stream, and the rule by which arguments are packed into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/bytes.h"

namespace qor {

enum class Opcode : uint16_t {
#define XI_COMMAND(name, ...) name,
#define XI_SPECIAL(name, ...) name,
#include "multiscreen/record/opcodes.def"
};

/// What every entry begins with. Entries never leave the process, so nothing is converted.
struct XiCommand {
    Opcode opcode;
    uint16_t length;  ///< Of the whole entry; a multiple of kEntryAlignment.
};

inline constexpr std::size_t kEntryAlignment = 8;

/// The packing rule: the fields follow the header in order, each at a multiple of its own
/// alignment, so that a core module can read vectors where they lie.
template <typename... Fields>
class EntryLayout {
    static constexpr std::size_t kCount = sizeof...(Fields);

    /// One more than there are fields: the last is where they end.
    static constexpr auto kOffsets = [] {
        std::array<std::size_t, kCount + 1> offsets{};
        std::size_t end = sizeof(XiCommand);
        [[maybe_unused]] std::size_t* next = offsets.data();
        // NOLINTNEXTLINE(bugprone-sizeof-expression): a field may well be a pointer
        ((*next = roundUp(end, alignof(Fields)), end = *next++ + sizeof(Fields)), ...);
        offsets.back() = end;
        return offsets;
    }();

public:
    static_assert(((alignof(Fields) <= kEntryAlignment) && ...));

    template <std::size_t Index>
    static constexpr std::size_t kOffset = kOffsets[Index];

    static constexpr std::size_t kLength = roundUp(kOffsets.back(), kEntryAlignment);

    static void write([[maybe_unused]] std::byte* entry, const Fields&... fields) {
        [&]<std::size_t... Index>(std::index_sequence<Index...>) {
            (store(entry + kOffset<Index>, fields), ...);
        }
        (std::index_sequence_for<Fields...>());
    }
};

static_assert(EntryLayout<>::kLength == 8);
static_assert(EntryLayout<int16_t, int16_t>::kLength == 8);
static_assert(EntryLayout<std::array<float, 3>>::kLength == 16);
static_assert(EntryLayout<uint32_t, uint32_t, std::array<double, 4>>::kOffset<2> == 16);

template <typename T>
T firstFieldOf(const std::byte* entry) {
    return load<T>(entry + EntryLayout<T>::template kOffset<0>);
}

}  // namespace qor
