#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "state/attrib_stack.h"
#include "state/context_arrays.h"
#include "state/interleaved_formats.h"

namespace qor {
namespace {

using testing::FieldsAre;

const void* address(uintptr_t value) { return reinterpret_cast<const void*>(value); }

class ClientArrays : public testing::Test {
protected:
    ClientArrays() {
        glxcommonInitVertexArrayState(state);
        gc.clientState = &state;
    }
    ~ClientArrays() override { __glXFreeAttributeState(state); }

    void enable(ArrayId kind, PointerArguments arguments) {
        ASSERT_EQ(__glXPointer(arrays, kind, arguments), GL_NO_ERROR);
        ASSERT_EQ(__glXEnableClientState(arrays, identifierOf(kind)), GL_NO_ERROR);
    }

    ClientState state{};
    ClientArrayState& arrays = state.clientArrays;
    OglContext gc{};
};

TEST_F(ClientArrays, ASetterTakesWhatItsArrayAllowsAndOtherwiseChangesNothing) {
    const void* const p = address(64);
    const struct {
        ArrayId kind;
        PointerArguments arguments;
        GLenum error;
        GLsizei effectiveStride = 0;
    } cases[] = {
        {ArrayId::Vertex, {2, GL_SHORT, 0, p}, GL_NO_ERROR, 4},
        {ArrayId::Vertex, {1, GL_FLOAT, 0, p}, GL_INVALID_VALUE},
        {ArrayId::Vertex, {3, GL_BYTE, 0, p}, GL_INVALID_ENUM},
        {ArrayId::Normal, {GL_BYTE, 0, p}, GL_NO_ERROR, 3},
        {ArrayId::Normal, {GL_UNSIGNED_BYTE, 0, p}, GL_INVALID_ENUM},
        {ArrayId::Color, {3, GL_UNSIGNED_SHORT, 20, p}, GL_NO_ERROR, 20},
        {ArrayId::Color, {2, GL_2_BYTES, 0, p}, GL_INVALID_VALUE},
        {ArrayId::Color, {4, GL_2_BYTES, 0, p}, GL_INVALID_ENUM},
        {ArrayId::SecondaryColor, {4, GL_DOUBLE, 0, p}, GL_NO_ERROR, 32},
        {ArrayId::FogCoord, {GL_INT, 0, p}, GL_INVALID_ENUM},
        {ArrayId::FogCoord, {GL_INT, -4, p}, GL_INVALID_VALUE},
        {ArrayId::Index, {GL_UNSIGNED_BYTE, 0, p}, GL_NO_ERROR, 1},
        {ArrayId::Index, {GL_BYTE, 0, p}, GL_INVALID_ENUM},
        {ArrayId::TexCoord, {1, GL_DOUBLE, 0, p}, GL_NO_ERROR, 8},
        {ArrayId::TexCoord, {5, GL_FLOAT, 0, p}, GL_INVALID_VALUE},
        {ArrayId::EdgeFlag, {0, p}, GL_NO_ERROR, 1},
        {ArrayId::EdgeFlag, {-1, p}, GL_INVALID_VALUE},
        {ArrayId::ReplacementCode, {GL_UNSIGNED_SHORT, 0, p}, GL_NO_ERROR, 2},
        {ArrayId::ReplacementCode, {GL_INT, 0, p}, GL_INVALID_ENUM},
    };
    for (const auto& [kind, arguments, error, effectiveStride] : cases) {
        SCOPED_TRACE(testing::Message() << positionOf(kind) << " of type " << arguments.type);
        glxcommonInitVertexArrayState(state);
        const ClientArray& array = arrayOf(arrays, kind);
        const GLsizei initialStride = array.effectiveStride;

        EXPECT_EQ(__glXPointer(arrays, kind, arguments), error);
        EXPECT_EQ(array.pointer, error ? nullptr : p);
        EXPECT_EQ(array.effectiveStride, error ? initialStride : effectiveStride);
    }
}

TEST_F(ClientArrays, InterleavedArraysPlacesItsArraysAndDisablesTheRest) {
    enable(ArrayId::EdgeFlag, {0, address(1)});
    arrays.clientActiveTexture = 2;

    ASSERT_EQ(__glXInterleavedArrays(arrays, GL_T2F_C4UB_V3F, 0, address(100), 7), GL_NO_ERROR);
    EXPECT_THAT(arrays.texCoordArrays[2], FieldsAre(address(100), 2, GL_FLOAT, 24, 24, 7));
    EXPECT_THAT(arrays.colorArray, FieldsAre(address(108), 4, GL_UNSIGNED_BYTE, 24, 24, 7));
    EXPECT_THAT(arrays.vertexArray, FieldsAre(address(112), 3, GL_FLOAT, 24, 24, 7));
    EXPECT_EQ(arrays.bufferObjectMask, 0x45u);

    EXPECT_EQ(__glXInterleavedArrays(arrays, 0x1234, 0, nullptr, 0), GL_INVALID_ENUM);
    EXPECT_EQ(__glXInterleavedArrays(arrays, GL_V3F, -1, nullptr, 0), GL_INVALID_VALUE);
    EXPECT_EQ(arrays.enableMask, 0x45u);

    // The colours stay in their buffer although the next format leaves them out.
    __glXInterleavedArrays(arrays, GL_V3F, 0, address(100), 0);
    __glXEnableClientState(arrays, GL_COLOR_ARRAY);
    EXPECT_EQ(enabledArraysInBuffers(arrays), bitOf(ArrayId::Color));
}

TEST_F(ClientArrays, EveryInterleavedFormatHasItsStrideAndIsRecognised) {
    std::vector<GLsizei> strides;
    arrays.clientActiveTexture = 5;
    for (const InterleavedFormat& format : interleaved::kFormats) {
        __glXInterleavedArrays(arrays, format.name, 0, nullptr, 0);
        strides.push_back(arrays.vertexArray.stride);
        __glXUpdateVertexArrayOptState(arrays);
        EXPECT_EQ(arrays.interleavedFormat, format.name);
    }
    EXPECT_THAT(strides, testing::ElementsAre(8, 12, 12, 16, 24, 24, 40, 20, 32, 24, 32, 32, 48, 60,
                                              16, 20, 28, 28, 44, 24, 36, 52));
}

TEST_F(ClientArrays, SeparateArraysFormAFormatOnlyWhileTheyMatchItExactly) {
    enable(ArrayId::Vertex, {3, GL_FLOAT, 0, address(1)});
    enable(ArrayId::Normal, {GL_FLOAT, 80, address(2)});
    enable(ArrayId::Color, {4, GL_FLOAT, 0, address(3)});
    EXPECT_EQ(arrays.interleavedFormat, GL_C4F_N3F_V3F);

    enable(ArrayId::Index, {GL_FLOAT, 0, address(4)});
    EXPECT_EQ(arrays.interleavedFormat, GL_NONE);
    __glXDisableClientState(arrays, GL_INDEX_ARRAY);

    arrays.clientActiveTexture = 1;
    enable(ArrayId::TexCoord, {2, GL_FLOAT, 0, address(5)});
    EXPECT_EQ(arrays.interleavedFormat, GL_T2F_C4F_N3F_V3F);
    __glXPointer(arrays, ArrayId::Normal, {GL_DOUBLE, 0, address(2)});
    EXPECT_EQ(arrays.interleavedFormat, GL_NONE);
    __glXPointer(arrays, ArrayId::Normal, {GL_FLOAT, 0, address(2)});

    arrays.clientActiveTexture = 0;
    enable(ArrayId::TexCoord, {2, GL_FLOAT, 0, address(6)});
    EXPECT_EQ(arrays.interleavedFormat, GL_NONE);
}

TEST_F(ClientArrays, AContextRefusesWhatItsRendererLacksAndKeepsTheFirstError) {
    const auto tryAll = [this] {
        return std::vector<GLenum>{
            glxcommonPointer(&gc, ArrayId::ReplacementCode, {GL_UNSIGNED_INT, 0, nullptr}),
            glxcommonInterleavedArrays(&gc, GL_R1UI_V3F_QOR, 0, nullptr, 0),
            glxcommonEnableClientState(&gc, GL_REPLACEMENT_CODE_ARRAY_QOR),
            glxcommonEnableClientState(&gc, GL_SECONDARY_COLOR_ARRAY),
            glxcommonDisableClientState(&gc, GL_FOG_COORDINATE_ARRAY),
            glxcommonEnableVertexAttribArrayARB(&gc, 3),
            glxcommonClientActiveTexture(&gc, GL_TEXTURE1),
        };
    };
    EXPECT_THAT(tryAll(), testing::Each(GL_INVALID_ENUM));
    EXPECT_EQ(glxcommonVertexAttribPointerARB(&gc, 3, 2, GL_BYTE, 0, 0, nullptr), GL_INVALID_VALUE);
    EXPECT_EQ(state.pendingError, GL_INVALID_ENUM);
    EXPECT_EQ(arrays.enableMask, 0u);

    gc.extensionBits = gc.arrayAvailability = ~0U;
    gc.textureUnitCount = gc.attribPointerLimit = gc.attribEnableLimit = 100;
    EXPECT_THAT(tryAll(), testing::Each(GL_NO_ERROR));
    EXPECT_EQ(arrays.enableMask, 0x4002'2001u);

    // However many the renderer has, the state has room for no more than these.
    EXPECT_EQ(glxcommonClientActiveTexture(&gc, GL_TEXTURE8), GL_INVALID_ENUM);
    EXPECT_EQ(glxcommonDisableVertexAttribArrayARB(&gc, 16), GL_INVALID_VALUE);
    EXPECT_EQ(glxcommonVertexAttribPointerARB(&gc, 16, 4, GL_BYTE, 0, 0, nullptr),
              GL_INVALID_VALUE);
}

TEST_F(ClientArrays, BindingAnArraySetsItEnablesItAndNotesItsBuffer) {
    CoreArrayCache cache{};
    gc.coreArrayCache = &cache;
    gc.extensionBits = kMultitextureExtension;
    gc.textureUnitCount = 4;

    glxcommonBindArrayQOR(&gc, GL_TEXTURE3, 9, 48, GL_SHORT, 2, 0);
    glxcommonBindArrayQOR(&gc, GL_EDGE_FLAG_ARRAY, 5, 16, 0, 0, 0);
    glxcommonBindArrayQOR(&gc, GL_TEXTURE0, 6, 0, GL_SHORT, 2, 0);  // not an array's identifier
    EXPECT_THAT(arrays.texCoordArrays[3], FieldsAre(address(48), 2, GL_SHORT, 0, 4, 0));
    EXPECT_EQ(arrays.enableMask, 0x1080u);
    EXPECT_EQ(cache.bufferMask, 0x1080u);
    EXPECT_EQ(cache.bufferBindings[7], 9u);
    EXPECT_EQ(state.pendingError, GL_NO_ERROR);

    glxcommonResetCachedState(&gc);
    EXPECT_EQ(cache.bufferMask, 0u);
    EXPECT_THAT(cache.bufferBindings, testing::Each(0u));
}

TEST_F(ClientArrays, APopBringsBackTheFormatAndSaysWhetherItDiffers) {
    for (const GLenum interim : {GL_N3F_V3F, GL_V2F}) {
        __glXInterleavedArrays(arrays, GL_V2F, 0, address(8), 0);
        ASSERT_EQ(glxcommonPushClientAttrib(state, GL_CLIENT_VERTEX_ARRAY_BIT), GL_NO_ERROR);
        __glXInterleavedArrays(arrays, interim, 0, address(16), 3);

        EXPECT_EQ(glxcommonPopClientAttrib(state), GL_CLIENT_VERTEX_ARRAY_BIT);
        EXPECT_EQ(arrays.interleavedFormat, GL_V2F);
        EXPECT_EQ(arrays.bufferObjectMask, 0u);
        EXPECT_EQ(arrays.layoutChanged, interim != GL_V2F);
    }
}

}  // namespace
}  // namespace qor
