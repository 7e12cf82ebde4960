#include "state/compressed_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace qor {
namespace {

using testing::ElementsAre;

TEST(CompressedGeometry, AQualityIsClampedAndDecidesTheBits) {
    CompressedGeomState state;
    OglContext gc{.compressedGeomState = &state};
    const struct {
        GLfloat wanted, kept;
        uint32_t vertexBits, normalBits;
    } cases[] = {{0.5F, 0.5F, 8, 4}, {2, 1, 16, 7}, {-1, 0, 1, 1}, {NAN, 0, 1, 1}};

    for (const auto& [wanted, kept, vertexBits, normalBits] : cases) {
        glxcommonCompressedVertexQualityQOR(&gc, wanted);
        glxcommonCompressedNormalQualityQOR(&gc, wanted);
        EXPECT_EQ(state.vertexQuality, kept);
        EXPECT_EQ(state.vertexBits, vertexBits);
        EXPECT_EQ(state.normalBits, normalBits);
    }
}

TEST(CompressedGeometry, AttributesStayInsideTheirTableAndComeBackConverted) {
    CompressedGeomState state;
    const GLfloat values[] = {-2.7F, 0.25F, 1e20F};
    EXPECT_EQ(glxcommonSetCompressedGeomAttributes(state, 1, 3, values), GL_NO_ERROR);
    EXPECT_EQ(glxcommonSetCompressedGeomAttributes(state, 1, 1, values), GL_NO_ERROR);
    for (const auto& [first, count] : {std::pair{510, 3}, {-1, 2}, {3, -1}, {INT_MAX, 2}}) {
        EXPECT_EQ(glxcommonSetCompressedGeomAttributes(state, first, count, values),
                  GL_INVALID_VALUE);
    }
    EXPECT_EQ(glxcommonSetCompressedGeomAttributes(state, 0, 1, nullptr), GL_INVALID_VALUE);

    GLint integers[] = {9, 9, 9, 9, 9};
    glxcommonGetCompressedGeomAttributes(state, integers);
    EXPECT_THAT(integers, ElementsAre(0, -2, 0, INT_MAX, 9));
    GLboolean booleans[4];
    glxcommonGetCompressedGeomAttributes(state, booleans);
    EXPECT_THAT(booleans, ElementsAre(0, 1, 1, 1));
}

TEST(CompressedGeometry, TheDevicesVersionDecidesItsFormats) {
    OglContext gc{};
    GLint formats[2] = {};
    EXPECT_EQ(glxcommonCompressedGeometryDeviceFormats(&gc, formats), 0);

    gc.deviceGeomVersion = [](OglContext*) { return "1.0.2"; };
    EXPECT_EQ(glxcommonCompressedGeometryDeviceFormats(&gc, formats), 1);
    EXPECT_THAT(formats, ElementsAre(0x860A, 0));

    gc.deviceGeomVersion = [](OglContext*) { return "1.1.0"; };
    EXPECT_EQ(glxcommonCompressedGeometryDeviceFormats(&gc, formats), 2);
    EXPECT_THAT(formats, ElementsAre(0x860A, 0x860B));
}

}  // namespace
}  // namespace qor
