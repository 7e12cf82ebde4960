// Rows of single bits, which the application may keep at any bit offset and in either bit order.
// On the wire a row starts with the most significant bit of a byte.
#pragma once

#include <cstddef>

namespace qor {

/// A row in the application's memory.
struct BitmapRow {
    std::size_t bits;
    unsigned firstBit;  ///< 0 to 7.
    bool lsbFirst;
};

/// Reads no byte that holds no bit of the row, and clears the spare bits of the last wire byte.
void FillBitmap(const BitmapRow& row, const std::byte* client, std::byte* wire);

/// Changes no bit but those of the row.
void EmptyBitmap(const BitmapRow& row, const std::byte* wire, std::byte* client);

}  // namespace qor
