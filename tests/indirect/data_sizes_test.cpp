/*
 * Holds the computed byte counts of data that commands carry against sums worked by hand; a zero
 * marks a count or combination that has no size.
 */
#include "indirect/data_sizes.h"

#include <gtest/gtest.h>

#include <climits>

namespace qor {
namespace {

TEST(DataSizesTest, TypesAndListNames) {
    EXPECT_EQ(pvglTypeSize(GL_DOUBLE), 8);
    EXPECT_EQ(pvglTypeSize(GL_BITMAP), -1);
    EXPECT_EQ(pvglCallLists_size(10, GL_3_BYTES), 30U);
    EXPECT_EQ(pvglCallLists_size(INT_MAX, GL_FLOAT), 4UL * INT_MAX);
    EXPECT_EQ(pvglCallLists_size(10, GL_DOUBLE), 0U);
    EXPECT_EQ(pvglCallLists_size(-1, GL_BYTE), 0U);
}

TEST(DataSizesTest, SamplesDoNotWrap) {
    constexpr GLenum kPacked = GL_UNSIGNED_INT_8_8_8_8;
    EXPECT_EQ(pvglWriteSamplesQOR_size(3, 5, GL_RGBA, kPacked, 2).value(), 120U);
    EXPECT_EQ(pvglWriteSamplesQOR_size(3, 5, GL_RGB, kPacked, 2).value(), 0U);
    // 2^15 squared, times 4 bytes and 4 samples, is 2^34, which 32 bits would turn into 0.
    EXPECT_EQ(pvglWriteSamplesQOR_size(1 << 15, 1 << 15, GL_ABGR_EXT, kPacked, 4).value(),
              1UL << 34);
}

TEST(DataSizesTest, Images) {
    EXPECT_EQ(pvglDrawPixels_size(GL_LUMINANCE_ALPHA, GL_SHORT, 3, 5).value(), 60U);
    // Rows of a bitmap fill whole bytes: 9 bits take 2, times 5 rows.
    EXPECT_EQ(pvglDrawPixels_size(GL_STENCIL_INDEX, GL_BITMAP, 9, 5).value(), 10U);
    EXPECT_EQ(pvglDrawPixels_size(GL_RGB, GL_BITMAP, 9, 5).value(), 0U);
    EXPECT_EQ(pvglTexImage2D_size(GL_DEPTH_COMPONENT, GL_FLOAT, 3, 5).value(), 0U);
    EXPECT_EQ(pvglTexImage1D_size(GL_RGB, GL_FLOAT, 3).value(), 36U);
    EXPECT_EQ(pvglTexImage1D_size(GL_RGB, GL_FLOAT, -3).value(), 0U);
}

}  // namespace
}  // namespace qor
