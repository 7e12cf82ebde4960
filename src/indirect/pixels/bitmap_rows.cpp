#include "indirect/pixels/bitmap_rows.h"

#include <algorithm>
#include <array>
#include <climits>

namespace qor {
namespace {

constexpr auto MsbToLsbTable = [] {
    std::array<std::byte, UCHAR_MAX + 1> table{};
    for (unsigned value = 0; value < table.size(); ++value) {
        for (unsigned bit = 0; bit < CHAR_BIT; ++bit) {
            if (value & (1U << bit)) table[value] |= std::byte{0x80} >> bit;
        }
    }
    return table;
}();

constexpr std::byte HighBitsMask(std::size_t count) { return ~(std::byte{0xFF} >> count); }

/// Converts between the two bit orders, in either direction.
std::byte reordered(const BitmapRow& row, std::byte bits) {
    return row.lsbFirst ? MsbToLsbTable[std::to_integer<unsigned>(bits)] : bits;
}

/// Calls `visit(index, mask, straddles)` for each byte of the row on the wire. `mask` has the bits
/// that belong to the row, and `straddles` says that the client keeps them in two bytes.
template <typename Visitor>
void forEachWireByte(const BitmapRow& row, Visitor visit) {
    for (std::size_t done = 0; done < row.bits; done += CHAR_BIT) {
        const std::size_t count = std::min<std::size_t>(row.bits - done, CHAR_BIT);
        visit(done / CHAR_BIT, HighBitsMask(count), row.firstBit + count > CHAR_BIT);
    }
}

}  // namespace

void FillBitmap(const BitmapRow& row, const std::byte* client, std::byte* wire) {
    forEachWireByte(row, [&](std::size_t i, std::byte mask, bool straddles) {
        std::byte bits = reordered(row, client[i]) << row.firstBit;
        if (straddles) bits |= reordered(row, client[i + 1]) >> (CHAR_BIT - row.firstBit);
        wire[i] = bits & mask;
    });
}

void EmptyBitmap(const BitmapRow& row, const std::byte* wire, std::byte* client) {
    const auto merge = [&](std::byte& target, std::byte bits, std::byte mask) {
        target = (target & ~reordered(row, mask)) | reordered(row, bits & mask);
    };
    const unsigned spill = CHAR_BIT - row.firstBit;
    forEachWireByte(row, [&](std::size_t i, std::byte mask, bool straddles) {
        merge(client[i], wire[i] >> row.firstBit, mask >> row.firstBit);
        if (straddles) merge(client[i + 1], wire[i] << spill, mask << spill);
    });
}

}  // namespace qor
