/*
 * Interleaves elements from one to five arrays of integers and compares the result with one built
 * by hand. For each layout and count, the test fills the arrays, copies out the chosen elements
 * one after another, array by array, and expects the packer to give the same integers. The arrays
 * must be added in layout order, as that is the order within an element.
 */
#include "state/vertex_packer.h"

#include <gmock/gmock.h>

#include <numeric>
#include <vector>

namespace qor {
namespace {

// Every block has exactly its size, so that AddressSanitizer sees a move that goes too far.
TEST(VertexPacker, PacksTightArraysWithoutPassingTheirEnds) {
    constexpr int kFirst = 2;
    const std::vector<GLint> layouts[] = {{1},       {3},          {4, 1},
                                          {3, 3, 2}, {2, 4, 3, 1}, {1, 1, 1, 1, 1}};
    for (const std::vector<GLint>& sizes : layouts) {
        for (const int count : {1, 3, 4, 5, 300}) {
            std::vector<std::vector<GLint>> values;
            std::vector<ClientArray> arrays;
            for (const GLint size : sizes) {
                // Growing `values` moves the inner vectors but not their heap blocks, so the
                // pointers kept in `arrays` stay valid.
                std::vector<GLint>& own = values.emplace_back((kFirst + count) * size);
                // Numbering starts at 10,000 for the first array and 20,000 for the second. The
                // longest block has 302 * 4 = 1208 values, so no two arrays share a value.
                std::iota(own.begin(), own.end(), 10'000 * values.size());
                arrays.push_back({own.data(), size, GL_INT, 0, size * GLsizei{sizeof(GLint)}});
            }
            std::vector<GLint> expected;
            for (int element = kFirst; element < kFirst + count; ++element) {
                for (size_t i = 0; i < sizes.size(); ++i) {
                    // With sizes {3, 3, 2}, element 2 begins at index 6 in the first two arrays
                    // and at index 4 in the third.
                    const auto first = values[i].begin() + std::ptrdiff_t{element} * sizes[i];
                    expected.insert(expected.end(), first, first + sizes[i]);
                }
            }

            VertexPacker packer;
            for (const ClientArray& array : arrays) packer.add(array);
            std::vector<GLint> packed(expected.size());
            packer.fillVertexData(reinterpret_cast<std::byte*>(packed.data()),
                                  ElementSequence::range(kFirst, count));
            EXPECT_EQ(packed, expected) << testing::PrintToString(sizes) << " times " << count;
        }
    }
}

}  // namespace
}  // namespace qor
