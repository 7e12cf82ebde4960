// Images in the application's memory, for the tests that send them to GL and back.
#pragma once

#include "support/gl_window.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace qor::test {

using Memory = std::vector<uint8_t>;

inline Memory noise(size_t size, unsigned seed = 1) {
    std::minstd_rand random(seed);
    Memory memory(size);
    for (uint8_t& byte : memory) byte = static_cast<uint8_t>(random() >> 8);
    return memory;
}

/// In pixels. A depth of 0 marks an image that has no third dimension.
struct Extent {
    int width;
    int height;
    int depth = 0;

    int rows() const { return height * std::max(depth, 1); }
};

/// One way to keep an image in memory.
struct StoreModes {
    int alignment = 1;
    int extraPixels = 0;  ///< By how much the row length exceeds the width.
    int skipPixels = 0;
    int skipRows = 0;
    int extraRows = 0;  ///< By how much the image height exceeds the height.
    int skipImages = 0;

    void useToUnpack(Extent size) const {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, extraPixels ? size.width + extraPixels : 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, extraRows ? size.height + extraRows : 0);
        glPixelStorei(GL_UNPACK_SKIP_IMAGES, skipImages);
    }

    void useToPack(Extent size) const {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, extraPixels ? size.width + extraPixels : 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_IMAGE_HEIGHT, extraRows ? size.height + extraRows : 0);
        glPixelStorei(GL_PACK_SKIP_IMAGES, skipImages);
    }

    /// Lays out an image whose rows have no gaps, with kFiller in between.
    Memory spread(const Memory& tight, Extent size) const {
        const size_t rowSize = tight.size() / size.rows();
        const size_t pixelSize = rowSize / size.width;
        const size_t stride =
            ((size.width + extraPixels) * pixelSize + alignment - 1) / alignment * alignment;
        Memory memory;
        for (int row = 0; row < size.rows(); ++row) {
            const int image = size.depth ? skipImages + row / size.height : 0;
            const int line = image * (size.height + extraRows) + skipRows + row % size.height;
            memory.resize(line * stride + skipPixels * pixelSize, kFiller);
            memory.insert(memory.end(), &tight[row * rowSize], &tight[row * rowSize] + rowSize);
        }
        return memory;
    }

    /// Expects that `read(void*)` stores `tight` under these modes, and touches nothing else.
    template <typename Read>
    void expectPacked(const Memory& tight, Extent size, Read read) const {
        Memory expected = spread(tight, size);
        expected.resize(expected.size() + 8, kFiller);
        Memory memory(expected.size(), kFiller);
        useToPack(size);
        read(memory.data());
        const auto wrong = std::mismatch(memory.begin(), memory.end(), expected.begin()).first;
        EXPECT_EQ(wrong - memory.begin(), std::ssize(memory)) << "is the first wrong byte";
    }

    static constexpr uint8_t kFiller = 0xEE;
};

inline constexpr StoreModes kVariedModes[] = {
    {},
    {.alignment = 4},
    {.alignment = 8, .extraPixels = 5, .skipPixels = 3, .skipRows = 2},
    {.alignment = 2, .skipRows = 1, .extraRows = 3, .skipImages = 2},
};

/// Calls `check(unpack, pack, seed)` with each of kVariedModes in both roles.
template <typename Check>
void forVariedModes(Check check) {
    const unsigned count = std::size(kVariedModes);
    for (unsigned i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "unpack modes " << i);
        check(kVariedModes[i], kVariedModes[(i + 1) % count], i + 1);
    }
}

}  // namespace qor::test
