/*
 * Checks whether an image, under given pixel store modes and at a given address, can be reached
 * without its offset overflowing or its end wrapping past the top of the address space. A table
 * pairs shapes, modes and addresses with the expected answer; the addresses are made up, so the
 * check must not read through them.
 */
#include <gmock/gmock.h>

#include <climits>
#include <cstdint>

#include "indirect/pixels/image_layout.h"

namespace qor {
namespace {

const void* at(std::uintptr_t address) { return reinterpret_cast<const void*>(address); }

/// A row of 2^31 - 1 bytes, and as many of them as the depth times that.
constexpr ImageShape kHugeSquare(GLsizei depth) {
    // At depth 2 this is 2^63 - 2^33 + 2 bytes, just within a signed 64-bit offset; at depth 3 it
    // no longer is.
    return {INT_MAX, INT_MAX, GL_LUMINANCE, GL_UNSIGNED_BYTE, depth};
}

TEST(ImageLayoutTest, AnImageFitsWhereItNeitherOverflowsNorWraps) {
    constexpr ImageShape kByte{1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    // For an RGBA float pixel the skipped rows alone come to about 2^31 * 2^35 = 2^66 bytes.
    constexpr PixelStoreMode kFarOff{
        .rowLength = INT_MAX, .skipRows = INT_MAX, .skipPixels = INT_MAX, .alignment = 8};
    // The end, one past the last byte, must itself be an address: a byte at UINTPTR_MAX - 1 fits,
    // one at UINTPTR_MAX does not. An image of width 0 fits even under kFarOff.
    const struct {
        const char* what;
        ImageShape shape;
        PixelStoreMode modes;
        const void* address;
        bool fits;
    } cases[] = {
        {"empty, far off, at the top", {0, 1, GL_RGBA, GL_FLOAT}, kFarOff, at(UINTPTR_MAX), true},
        {"a byte that ends at the top", kByte, kTightModes, at(UINTPTR_MAX - 1), true},
        {"a byte whose end wraps", kByte, kTightModes, at(UINTPTR_MAX), false},
        {"skipped pixels up to the top",
         kByte,
         {.skipPixels = 8, .alignment = 1},
         at(UINTPTR_MAX - 9),
         true},
        {"skipped pixels past the top",
         kByte,
         {.skipPixels = 9, .alignment = 1},
         at(UINTPTR_MAX - 9),
         false},
        {"below the largest offset", kHugeSquare(2), kTightModes, nullptr, true},
        {"beyond the largest offset", kHugeSquare(3), kTightModes, nullptr, false},
        {"an offset that overflows", {1, 1, GL_RGBA, GL_FLOAT}, kFarOff, nullptr, false},
        {"skipped images that overflow",
         {1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 1},
         {.rowLength = INT_MAX, .alignment = 1, .imageHeight = INT_MAX, .skipImages = INT_MAX},
         nullptr,
         false},
    };
    for (const auto& [what, shape, modes, address, fits] : cases) {
        EXPECT_EQ(ImageLayout(shape, modes).fitsAt(address), fits) << what;
    }
}

}  // namespace
}  // namespace qor
