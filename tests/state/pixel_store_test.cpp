#include <gmock/gmock.h>

#include <cmath>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"
#include "state/pixel_store.h"

namespace qor {
namespace {

TEST(PixelStoreTest, RoundsFloatsAndKeepsTheOldValueOnAnError) {
    constexpr GLint kOld = 2;
    const struct {
        GLenum pname;
        GLfloat param;
        GLint stored;
        GLenum error = GL_NO_ERROR;
    } cases[] = {
        {GL_PACK_ALIGNMENT, 3.6F, 4},
        {GL_PACK_ALIGNMENT, 0.4F, kOld, GL_INVALID_VALUE},
        {GL_PACK_ALIGNMENT, 3, kOld, GL_INVALID_VALUE},
        {GL_UNPACK_ROW_LENGTH, 6.5F, 7},
        {GL_UNPACK_ROW_LENGTH, -1.4F, 0},
        {GL_UNPACK_ROW_LENGTH, -1.5F, kOld, GL_INVALID_VALUE},
        {GL_UNPACK_ROW_LENGTH, 3e9F, kOld, GL_INVALID_VALUE},
        {GL_UNPACK_ROW_LENGTH, NAN, kOld, GL_INVALID_VALUE},
        {GL_FOG, 1, kOld, GL_INVALID_ENUM},
    };
    for (const auto& [pname, param, stored, error] : cases) {
        ClientState state{.packStore = {.alignment = kOld}, .unpackStore = {.rowLength = kOld}};
        OglContext gc{.clientState = &state};
        cglxiPixelStoref(&gc, pname, param);
        const bool isAlignment = pname == GL_PACK_ALIGNMENT;
        EXPECT_EQ(isAlignment ? state.packStore.alignment : state.unpackStore.rowLength, stored)
            << param;
        EXPECT_EQ(state.pendingError, error) << param;
    }
}

TEST(PixelStoreTest, AnythingButZeroSetsAFlag) {
    ClientState state{};
    OglContext gc{.clientState = &state};
    cglxiPixelStoref(&gc, GL_PACK_LSB_FIRST, 0.25F);
    cglxiPixelStorei(&gc, GL_UNPACK_SWAP_BYTES, -256);
    EXPECT_TRUE(state.packStore.lsbFirst);
    EXPECT_TRUE(state.unpackStore.swapBytes);
    EXPECT_EQ(state.pendingError, GLenum{GL_NO_ERROR});
}

}  // namespace
}  // namespace qor
