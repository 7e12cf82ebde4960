/*
 * Compares the packing and unpacking of pixel images with a slow model that moves one bit at a
 * time. For random shapes and modes, bitPositions lists where each bit lies in the client's memory
 * and in the wire image, and withBitsCopied carries the bits from one list of positions to the
 * other; the result must equal what pvglFillImage or pvglEmptyImage produces. The two lists must
 * come from the same kind and shape, since bits are matched by their index. Separate tests check
 * that image sizes are 0 for invalid images and do not wrap for huge ones.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "indirect/pixels/pixel_packing.h"

namespace qor {
namespace {

using Memory = std::vector<std::byte>;

// How the model sees a format and type. An element is the unit whose bytes are swapped, so a
// packed type counts as one element per pixel, whatever the number of its components:
// GL_UNSIGNED_BYTE_3_3_2 is one of 8 bits, and GL_RGB with GL_SHORT is three of 16.
struct PixelKind {
    GLenum format;
    GLenum type;
    int elements;
    int elementBits;
};

constexpr PixelKind kPixelKinds[] = {
    {GL_COLOR_INDEX, GL_BITMAP, 1, 1},
    {GL_RGB, GL_BITMAP, 3, 1},
    {GL_LUMINANCE, GL_BYTE, 1, 8},
    {GL_BGR, GL_UNSIGNED_BYTE, 3, 8},
    {GL_RGB, GL_UNSIGNED_BYTE_3_3_2, 1, 8},
    {GL_RGB, GL_SHORT, 3, 16},
    {GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 1, 16},
    {GL_LUMINANCE_ALPHA, GL_FLOAT, 2, 32},
    {GL_ABGR_EXT, GL_UNSIGNED_INT_8_8_8_8, 1, 32},
};

/// The model: where each bit of an image lies, worked out for one bit at a time.
std::vector<int> bitPositions(const PixelKind& kind, const ImageShape& shape,
                              const PixelStoreMode& modes) {
    const int pixelBits = kind.elements * kind.elementBits;
    // Strides are counted in bits and rounded up to the alignment: 3 pixels of GL_RGB and GL_SHORT
    // take 144 bits, which an alignment of 4 makes 160.
    int rowStride = (modes.rowLength ? modes.rowLength : shape.width) * pixelBits;
    while (rowStride % (8 * modes.alignment) != 0) ++rowStride;
    const int sliceRows = modes.imageHeight ? modes.imageHeight : shape.height;
    // Skipped images count only for a shape that has a depth; a 2D image ignores them.
    const int firstSlice = shape.depth ? modes.skipImages : 0;

    // The value by which the position in a row is XORed. For bitmaps, 7 mirrors the bits within
    // each byte. For swapped elements, 8 exchanges the two bytes of 16 bits, and 24 turns bytes 0,
    // 1, 2, 3 into 3, 2, 1, 0; elements of 8 bits get 0 and stay as they are.
    int reordering = 0;
    if (kind.type == GL_BITMAP && modes.lsbFirst) reordering = 7;
    if (kind.type != GL_BITMAP && modes.swapBytes) reordering = kind.elementBits - 8;

    std::vector<int> positions;
    for (int z = 0; z < shape.depth.value_or(1); ++z) {
        for (int y = 0; y < shape.height; ++y) {
            const int row = (firstSlice + z) * sliceRows + modes.skipRows + y;
            for (int bit = 0; bit < shape.width * pixelBits; ++bit) {
                const int inRow = (modes.skipPixels * pixelBits + bit) ^ reordering;
                positions.push_back(row * rowStride + inRow);
            }
        }
    }
    return positions;
}

// Takes the destination by value and changes only the bits listed in `to`, so gaps and padding
// keep what the caller put there.
Memory withBitsCopied(const Memory& source, const std::vector<int>& from, Memory destination,
                      const std::vector<int>& to) {
    // Position 0 is the top bit of the first byte.
    const auto mask = [](int position) { return std::byte{0x80} >> position % 8; };
    for (std::size_t i = 0; i < from.size(); ++i) {
        std::byte& target = destination[to[i] / 8];
        // The target may hold noise, so the bit is cleared before it is set.
        target &= ~mask(to[i]);
        if ((source[from[i] / 8] & mask(from[i])) != std::byte{0}) target |= mask(to[i]);
    }
    return destination;
}

class PixelPackingTest : public testing::Test {
protected:
    static constexpr int kRounds = 4000;

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    /// Mostly 0, so that the shortcuts for gapless images are taken too.
    int sometimes(int low, int high) { return pick(0, 2) == 0 ? pick(low, high) : 0; }

    ImageShape pickShape(const PixelKind& kind) {
        ImageShape shape{pick(1, 20), pick(1, 3), kind.format, kind.type};
        if (pick(0, 1)) shape.depth = pick(1, 3);
        return shape;
    }

    // A row length or image height is either 0 or at least that of the shape. Smaller ones would
    // make rows or slices overlap, and then the result would depend on the order in which bits are
    // copied.
    PixelStoreMode pickModes(const ImageShape& shape) {
        return {.swapBytes = pick(0, 1) == 1,
                .lsbFirst = pick(0, 1) == 1,
                .rowLength = sometimes(shape.width, 30),
                .skipRows = sometimes(1, 3),
                .skipPixels = sometimes(1, 11),
                .alignment = 1 << pick(0, 3),
                .imageHeight = sometimes(shape.height, 5),
                .skipImages = sometimes(1, 2)};
    }

    /// No longer than it has to be, so that a sanitizer sees any access behind the image.
    Memory noiseHolding(const std::vector<int>& positions) {
        Memory memory(*std::max_element(positions.begin(), positions.end()) / 8 + 1);
        for (std::byte& byte : memory) byte = static_cast<std::byte>(random_());
        return memory;
    }

private:
    // The default seed gives each test the same sequence in each run, so the round number in a
    // failure message is enough to find the case again.
    std::mt19937 random_;
};

TEST_F(PixelPackingTest, PacksAsTheModelDoes) {
    for (int round = 0; round < kRounds; ++round) {
        const PixelKind& kind = kPixelKinds[round % std::size(kPixelKinds)];
        const ImageShape shape = pickShape(kind);
        const PixelStoreMode modes = pickModes(shape);
        const auto from = bitPositions(kind, shape, modes);
        const auto to = bitPositions(kind, shape, {.alignment = 1});
        const Memory client = noiseHolding(from);
        Memory packed = noiseHolding(to);
        // A packed bitmap reserves whole bytes for each element of a row. For GL_RGB with a width
        // of 9 that is 2 * 3 = 6 bytes, though its 27 bits fill only 4. The bytes that the model
        // does not reach are set to 0xFF, so that the test fails unless packing overwrites them.
        if (kind.type == GL_BITMAP) {
            const int rows = shape.height * shape.depth.value_or(1);
            const int size = (shape.width + 7) / 8 * kind.elements * rows;
            packed.resize(size, std::byte{0xFF});
        }
        // The model starts from zeros, which requires the packed image to have zeros in its unused
        // bits as well.
        const Memory expected = withBitsCopied(client, from, Memory(packed.size()), to);

        ASSERT_EQ(pvglImageSize(shape).value(), expected.size()) << "round " << round;
        pvglFillImage(modes, shape, client.data(), packed.data());
        ASSERT_EQ(packed, expected) << "round " << round;
        // The shortcut may return null. If it does find a tight image in the client's memory, that
        // must hold the same bytes as the packed copy.
        if (const std::byte* tight = findTightImage(modes, shape, client.data())) {
            ASSERT_EQ(Memory(tight, tight + expected.size()), expected) << "round " << round;
        }
    }
}

TEST_F(PixelPackingTest, UnpacksAsTheModelDoesAndIgnoresAShortReply) {
    for (int round = 0; round < kRounds; ++round) {
        const PixelKind& kind = kPixelKinds[round % std::size(kPixelKinds)];
        const ImageShape shape = pickShape(kind);
        const PixelStoreMode modes = pickModes(shape);
        PixelStoreMode swappedByServer = modes;
        // The bytes of a reply already have the order that the client asked for. The model
        // therefore does not swap, while pvglEmptyImage still gets the original modes and must
        // ignore the flag. The bit order is left to the client.
        swappedByServer.swapBytes = false;
        // Unlike packed images, replies pad their rows to 4 bytes.
        const auto from = bitPositions(kind, shape, {.alignment = 4});
        const auto to = bitPositions(kind, shape, swappedByServer);
        const Memory reply = noiseHolding(from);
        const Memory before = noiseHolding(to);

        Memory client = before;
        // One byte too few must leave the memory untouched instead of storing the part that is
        // there.
        pvglEmptyImage(modes, shape, Bytes(reply).first(reply.size() - 1), client.data());
        ASSERT_EQ(client, before) << "round " << round;
        pvglEmptyImage(modes, shape, reply, client.data());
        ASSERT_EQ(client, withBitsCopied(reply, from, before, to)) << "round " << round;
    }
}

TEST(ImageSizeTest, IsZeroForWhatIsNoImage) {
    // Two negative sizes must not pass for an image of 3 pixels because their product is positive.
    // A type or format that is unknown counts as no image, as does a height of 0.
    const ImageShape shapes[] = {
        {-1, 3, GL_RGB, GL_BYTE},  {-1, -3, GL_RGB, GL_BYTE}, {3, 3, GL_RGB, GL_BYTE, -1},
        {3, 3, GL_RGB, GL_DOUBLE}, {3, 3, GL_FOG, GL_BYTE},   {3, 0, GL_COLOR_INDEX, GL_BITMAP},
    };
    for (const ImageShape& shape : shapes) EXPECT_EQ(pvglImageSize(shape).value(), 0U);
}

// 2^16 * 2^16 pixels of 4 bytes are 2^34, which 32 bits cannot hold. 2^30 * 2^30 * 16 is 2^64,
// which would wrap to 0 in 64 bits, so the size has to report that it is not within SIZE_MAX.
TEST(ImageSizeTest, NeverWraps) {
    EXPECT_EQ(pvglImageSize({65536, 65536, GL_RGBA, GL_BYTE}).value(), 1ULL << 34);
    EXPECT_FALSE(pvglImageSize({1 << 30, 1 << 30, GL_RGBA, GL_FLOAT}).atMost(SIZE_MAX));
    EXPECT_FALSE(pvglImageSize({INT_MAX, INT_MAX, GL_RED, GL_BYTE, INT_MAX}).atMost(SIZE_MAX));
}

}  // namespace
}  // namespace qor
