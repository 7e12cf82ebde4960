// The copy commands, which gather their source from all screens.

#include "multiscreen/wall_fixture.h"

#include <climits>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using tracing::takeCalls;

constexpr int kX = 21;
constexpr int kY = 22;
constexpr int kWidth = 8;
constexpr int kHeight = 4;
constexpr GLenum kFormat = GL_RGB8;  // which every upload takes, as the copies do

struct Copy {
    std::string_view name;
    void (*call)();
    std::string_view upload;
    std::vector<Value> uploadArgs;  ///< Those before the format.
    GLsizei rows;
    GLenum format = GL_ABGR_EXT;
    GLenum type = GL_UNSIGNED_BYTE;
};

// clang-format off
const Copy kCopies[] = {
    {"CopyPixels", [] { glCopyPixels(kX, kY, kWidth, kHeight, GL_COLOR); },
     "DrawPixels", {kWidth, kHeight}, kHeight},
    {"CopyPixels", [] { glCopyPixels(kX, kY, kWidth, kHeight, GL_DEPTH); },
     "DrawPixels", {kWidth, kHeight}, kHeight, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {"CopyPixels", [] { glCopyPixels(kX, kY, kWidth, kHeight, GL_STENCIL); },
     "DrawPixels", {kWidth, kHeight}, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_INT},
    {"CopyTexImage1D", [] { glCopyTexImage1D(1, 2, kFormat, kX, kY, kWidth, 5); },
     "TexImage1D", {1, 2, kFormat, kWidth, 5}, 1},
    {"CopyTexImage2D", [] { glCopyTexImage2D(1, 2, kFormat, kX, kY, kWidth, kHeight, 5); },
     "TexImage2D", {1, 2, kFormat, kWidth, kHeight, 5}, kHeight},
    {"CopyTexImage1D", [] { glCopyTexImage1D(1, 2, GL_DEPTH_COMPONENT, kX, kY, kWidth, 5); },
     "TexImage1D", {1, 2, GL_DEPTH_COMPONENT, kWidth, 5}, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {"CopyTexImage2D",
     [] { glCopyTexImage2D(1, 2, GL_DEPTH_COMPONENT32, kX, kY, kWidth, kHeight, 5); },
     "TexImage2D", {1, 2, GL_DEPTH_COMPONENT32, kWidth, kHeight, 5}, kHeight, GL_DEPTH_COMPONENT,
     GL_UNSIGNED_INT},
    {"CopyTexSubImage1D", [] { glCopyTexSubImage1D(1, 2, 3, kX, kY, kWidth); },
     "TexSubImage1D", {1, 2, 3, kWidth}, 1},
    {"CopyTexSubImage2D", [] { glCopyTexSubImage2D(1, 2, 3, 5, kX, kY, kWidth, kHeight); },
     "TexSubImage2D", {1, 2, 3, 5, kWidth, kHeight}, kHeight},
    {"CopyTexSubImage3D", [] { glCopyTexSubImage3D(1, 2, 3, 5, 6, kX, kY, kWidth, kHeight); },
     "TexSubImage3D", {1, 2, 3, 5, 6, kWidth, kHeight, 1}, kHeight},
    {"CopyColorTable", [] { glCopyColorTable(1, kFormat, kX, kY, kWidth); },
     "ColorTable", {1, kFormat, kWidth}, 1},
    {"CopyColorSubTable", [] { glCopyColorSubTable(1, 2, kX, kY, kWidth); },
     "ColorSubTable", {1, 2, kWidth}, 1},
    {"CopyConvolutionFilter1D", [] { glCopyConvolutionFilter1D(1, 2, kX, kY, kWidth); },
     "ConvolutionFilter1D", {1, 2, kWidth}, 1},
    {"CopyConvolutionFilter2D", [] { glCopyConvolutionFilter2D(1, 2, kX, kY, kWidth, kHeight); },
     "ConvolutionFilter2D", {1, 2, kWidth, kHeight}, kHeight},
};
// clang-format on

class ReadBack : public WallTest {
protected:
    void SetUp() override {
        startWall();
        moveWindowTo(1, 2);
        takeCalls();
    }

    static std::vector<Call> takeCallsButQueries() {
        std::vector<Call> calls = takeCalls();
        std::erase_if(calls, [](const Call& call) {
            return call.name == "GetIntegerv" || call.name == "GetTexLevelParameteriv" ||
                   call.name == "GetError";
        });
        return calls;
    }
};

TEST_F(ReadBack, ReadsFromEveryScreenBeforeItUploadsToAny) {
    constexpr size_t kPixelsArgument = 7;
    for (const Copy& copy : kCopies) {
        SCOPED_TRACE(copy.name);
        copy.call();
        const std::vector<Call> calls = takeCallsButQueries();
        const Value pixels = calls.at(0).args.at(kPixelsArgument);
        const auto readBy = [&](int context) {
            return isCall("readScreenPixels", {context, kX, kY, kWidth, copy.rows, copy.format,
                                               copy.type, pixels, /*forCopy=*/true});
        };
        std::vector<Value> args = copy.uploadArgs;
        args.insert(args.end(), {copy.format, copy.type, pixels});
        const auto upload = isCall(copy.upload, args);
        EXPECT_THAT(calls,
                    ElementsAre(readBy(2), readBy(3), onScreen(1, upload), onScreen(2, upload)));
    }
}

TEST_F(ReadBack, ACopyIntoPartOfADepthImageReadsDepth) {
    constexpr GLint kLevel = 3;
    const struct {
        GLenum target;
        void (*call)();
    } copies[] = {
        {GL_TEXTURE_1D, [] { glCopyTexSubImage1D(GL_TEXTURE_1D, kLevel, 0, kX, kY, kWidth); }},
        {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
         [] {
             glCopyTexSubImage2D(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, kLevel, 0, 0, kX, kY, kWidth,
                                 kHeight);
         }},
        {GL_TEXTURE_3D,
         [] { glCopyTexSubImage3D(GL_TEXTURE_3D, kLevel, 0, 0, 0, kX, kY, kWidth, kHeight); }},
    };
    tracing::onCall("GetTexLevelParameteriv", [](Call& call) {
        if (call.args[2] == GL_TEXTURE_INTERNAL_FORMAT) {
            *call.args[3].as<GLint*>() = GL_DEPTH_COMPONENT24;
        }
    });
    for (const auto& [target, call] : copies) {
        SCOPED_TRACE(testing::Message() << "target " << target);
        call();
        const std::vector<Call> calls = takeCalls();
        const auto argsOf = [&](std::string_view name, ptrdiff_t from, ptrdiff_t count) {
            const auto found = std::ranges::find(calls, name, &Call::name);
            if (found == calls.end()) return std::vector<Value>{};
            return std::vector<Value>(found->args.begin() + from,
                                      found->args.begin() + from + count);
        };
        EXPECT_EQ(screensOf(calls, "GetTexLevelParameteriv"), Screens{1});
        EXPECT_THAT(argsOf("GetTexLevelParameteriv", 0, 3),
                    ElementsAre(target, kLevel, GL_TEXTURE_INTERNAL_FORMAT));
        EXPECT_THAT(argsOf("readScreenPixels", 5, 2),
                    ElementsAre(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT));
    }
}

TEST_F(ReadBack, IsLeftToTheScreensInAListAndInFeedbackMode) {
    glNewList(1, GL_COMPILE);
    for (const Copy& copy : kCopies) EXPECT_EQ(reach(copy.name, copy.call), Screens{1});
    glEndList();

    tracing::onCall("GetIntegerv", [](Call& call) { *call.args[1].as<GLint*>() = GL_FEEDBACK; });
    for (const Copy& copy : kCopies) EXPECT_EQ(reach(copy.name, copy.call), (Screens{1, 2}));
}

TEST_F(ReadBack, BadArgumentsAreLeftToTheScreens) {
    const struct {
        GLsizei width;
        GLsizei height;
        GLenum type;
    } cases[] = {{-1, 4, GL_COLOR},        {-1, -1, GL_COLOR},           {0, -1, GL_COLOR},
                 {65536, 16384, GL_COLOR}, {INT_MAX, INT_MAX, GL_COLOR}, {4, 4, GL_RGB}};
    for (const auto& [width, height, type] : cases) {
        glCopyPixels(0, 0, width, height, type);
        const auto copy = isCall("CopyPixels", {0, 0, width, height, type});
        EXPECT_THAT(takeCallsButQueries(), ElementsAre(onScreen(1, copy), onScreen(2, copy)));
    }
}

TEST_F(ReadBack, WhatOnlyTheUploadTakesIsLeftToTheScreens) {
    // A count of components for an internal format, and the proxies.
    const struct {
        std::string_view name;
        void (*call)();
    } copies[] = {
        {"CopyTexImage1D", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 1, kX, kY, kWidth, 0); }},
        {"CopyTexImage2D", [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 4, kX, kY, 4, 4, 0); }},
        {"CopyColorTable", [] { glCopyColorTable(GL_COLOR_TABLE, 3, kX, kY, kWidth); }},
        {"CopyTexImage1D",
         [] { glCopyTexImage1D(GL_PROXY_TEXTURE_1D, 0, kFormat, kX, kY, kWidth, 0); }},
        {"CopyTexImage2D",
         [] { glCopyTexImage2D(GL_PROXY_TEXTURE_2D, 0, kFormat, kX, kY, 4, 4, 0); }},
        {"CopyTexImage2D",
         [] { glCopyTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, kFormat, kX, kY, 4, 4, 0); }},
        {"CopyColorTable",
         [] { glCopyColorTable(GL_PROXY_POST_CONVOLUTION_COLOR_TABLE, kFormat, kX, kY, kWidth); }},
        {"CopyColorTable",
         [] { glCopyColorTable(GL_PROXY_TEXTURE_COLOR_TABLE_SGI, kFormat, kX, kY, kWidth); }},
    };
    for (const auto& [name, call] : copies) {
        SCOPED_TRACE(testing::Message() << "copy " << &name - &copies[0].name);
        call();
        EXPECT_EQ(screensOf(takeCallsButQueries(), name), (Screens{1, 2}));
    }
}

/// The screens judge a read and an upload otherwise than the copy, so a copy whose read or upload
/// they refuse goes to them as itself, to raise its own error.
TEST_F(ReadBack, WhatTheScreensRefuseToReadOrUploadIsLeftToThem) {
    const struct {
        std::string_view refused;
        Screens uploads;
    } cases[] = {{"readScreenPixels", {}}, {"TexImage2D", {1, 2}}};
    for (const auto& [refused, uploads] : cases) {
        SCOPED_TRACE(refused);
        bool raised = false;
        tracing::onCall(refused, [&](Call&) { raised = true; });
        tracing::onCall("GetError", [&](Call& call) {
            if (std::exchange(raised, false)) call.result = GL_INVALID_VALUE;
        });
        glCopyTexImage2D(GL_TEXTURE_2D, 0, kFormat, kX, kY, 4, 4, 0);
        tracing::clearHooks();

        const std::vector<Call> calls = takeCallsButQueries();
        EXPECT_EQ(screensOf(calls, "TexImage2D"), uploads);
        EXPECT_EQ(screensOf(calls, "CopyTexImage2D"), (Screens{1, 2}));
        EXPECT_EQ(calls.back().name, "CopyTexImage2D");
    }
}

std::vector<GLint> layoutOf(const Call& call) {
    std::vector<GLint> values;
    const ClientState& state = *call.gc->clientState;
    for (const PixelStoreMode& mode : {state.packStore, state.unpackStore}) {
        values.insert(values.end(),
                      {mode.rowLength, mode.skipRows, mode.skipPixels, mode.alignment});
    }
    const PixelStoreMode& unpack = state.unpackStore;
    values.insert(values.end(), {unpack.imageHeight, unpack.skipImages, unpack.constantData});
    return values;
}

TEST_F(ReadBack, UsesTheDefaultPixelStoreModesAndRestoresTheApplications) {
    std::vector<std::vector<GLint>> seen;
    for (const char* name : {"Flush", "readScreenPixels", "TexSubImage3D"}) {
        tracing::onCall(name, [&](Call& call) {
            if (call.screen == 2) seen.push_back(layoutOf(call));
        });
    }
    glFlush();
    for (const GLenum name :
         {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_PACK_ALIGNMENT,
          GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT,
          GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES, GL_UNPACK_CONSTANT_DATA_QORX}) {
        glPixelStorei(name, 8);
    }
    glFlush();
    glCopyTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, kX, kY, kWidth, kHeight);
    glFlush();
    tracing::clearHooks();

    const std::vector<GLint> defaults = seen.at(0);
    const std::vector<GLint> applications = seen.at(1);
    ASSERT_NE(defaults, applications);
    EXPECT_THAT(seen, ElementsAre(defaults, applications, defaults, defaults, applications));
}

TEST_F(ReadBack, ReadPixelsHasEachScreenFillItsPart) {
    GLubyte pixels[4];
    glCopyPixels(0, 0, 1, 1, GL_COLOR);  // Must not leave its flag behind.
    takeCalls();
    glReadPixels(kX, kY, 1, 1, GL_RGBA, GL_BYTE, pixels);
    const auto readBy = [&](int context) {
        return isCall("readScreenPixels", {context, kX, kY, 1, 1, GL_RGBA, GL_BYTE, pixels, false});
    };
    EXPECT_THAT(takeCalls(), ElementsAre(readBy(2), readBy(3)));
}

}  // namespace
}  // namespace qor::test
