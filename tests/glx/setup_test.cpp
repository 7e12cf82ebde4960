// The first GLX call on a display, with servers that are old, broken or not there at all.

#include <algorithm>

#include "glx_fixture.h"

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Property;
using testing::StartsWith;

using DisplaySetup = GlxTest;

auto hasOpcode(int minorOpcode) { return Property(&WireRequest::minorOpcode, minorOpcode); }

TEST_F(DisplaySetup, HappensOnceAndTellsTheServerAboutTheClient) {
    connectIndirect({.vendor = kOtherVendor, .screens = 2, .glxMinorVersion = 4});
    int major = 0;
    int minor = 0;
    ASSERT_TRUE(glXQueryVersion(display, &major, &minor));
    // The server offers 1.4 and the library asks with 1.3, so the lower of the two is the answer.
    EXPECT_EQ(std::pair(major, minor), std::pair(1, 3));

    const std::vector<WireRequest> log = takeLog();
    // The order matters here, and of the two screens only screen 0 is asked for its
    // configurations.
    ASSERT_THAT(log,
                ElementsAre(glxRequest(glx::kQueryVersion, WireBytes().u32(1, 3)),
                            glxRequest(glx::kQueryServerString, WireBytes().u32(0, GLX_VENDOR)),
                            glxRequest(glx::kGetVisualConfigs, WireBytes().u32(0)),
                            glxRequest(glx::kGetFBConfigs, WireBytes().u32(0)),
                            hasOpcode(glx::kClientInfo)));
    // The text follows the 4-byte request header and three 32-bit fields, major, minor and length:
    // 4 + 12 = 16.
    const std::string text = reinterpret_cast<const char*>(log.back().data()) + 16;
    // The length counts the closing zero byte. Rebuilding the request from its own text checks
    // that the two agree.
    EXPECT_EQ(log.back(), glxRequest(glx::kClientInfo,
                                     WireBytes().u32(1, 3, text.size() + 1).text(text).u8(0)));
    EXPECT_THAT(text, StartsWith("  GL_HP_occlusion_test GL_SGIS_sharpen_texture "));
    EXPECT_THAT(text, EndsWith(" GL_EXT_bgra "));

    int rgba[] = {GLX_RGBA, None};
    EXPECT_TRUE(XOwned<XVisualInfo>(glXChooseVisual(display, 0, rgba)));
    EXPECT_THAT(takeLog(), IsEmpty());
}

/// The text of the ClientInfo request that the display set-up sends.
std::string clientInfoOf(const std::vector<WireRequest>& log) {
    const auto found = std::ranges::find_if(
        log, [](const WireRequest& request) { return request.minorOpcode() == glx::kClientInfo; });
    // This holds none of the expected names, so a missing request fails the checks for those that
    // both vendors are told of.
    if (found == log.end()) return "(none)";
    return reinterpret_cast<const char*>(found->data()) + 16;
}

TEST_F(DisplaySetup, OtherServersHearOnlyOfExtensionsWhoseEntryPointsAreServed) {
    // The spaces around each name make the search match whole names, not the start of longer ones.
    const char* const servedEverywhere[] = {" GL_ARB_multitexture ", " GL_EXT_texture3D ",
                                            " GL_QOR_vertex ", " GL_ETX_shadow_funcs "};
    const char* const servedOnQorOnly[] = {
        " GL_QOR_triangle_list ",   " GL_EXT_pixel_transform ",
        " GL_ARB_vertex_program ",  " GL_ARB_shader_objects ",
        " GL_ARB_fragment_shader ", " GL_ARB_occlusion_query ",
        " GL_EXT_fog_coord ",       " GL_EXT_secondary_color ",
        " GL_NV_vertex_program2 ",  " GL_ARB_vertex_buffer_object ",
    };
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        SCOPED_TRACE(vendor);
        connectIndirect({.vendor = vendor});
        ASSERT_TRUE(glXQueryVersion(display, nullptr, nullptr));
        const std::string text = clientInfoOf(takeLog());
        for (const char* name : servedEverywhere) EXPECT_THAT(text, HasSubstr(name));
        for (const char* name : servedOnQorOnly) {
            if (vendor == kQorVendor) {
                EXPECT_THAT(text, HasSubstr(name));
            } else {
                EXPECT_THAT(text, Not(HasSubstr(name)));
            }
        }
    }
}

TEST_F(DisplaySetup, AnOlderServerGivesItsConfigurationsThroughSgix) {
    // The name stands second, so looking at the start of the list isn't enough. GLX 1.2 has no
    // GetFBConfigs request, which came with 1.3.
    connectIndirect({.glxMinorVersion = 2, .glxExtensions = "GLX_A GLX_SGIX_fbconfig"});
    EXPECT_THAT(chooseIds({}), Not(IsEmpty()));
    const std::vector<WireRequest> log = takeLog();
    EXPECT_THAT(log, Contains(vendorRequest(glx::kVendorPrivateWithReply, glx::kGetFBConfigsSGIX,
                                            WireBytes().u32(0))));
    EXPECT_THAT(log, Not(Contains(hasOpcode(glx::kGetFBConfigs))));
}

TEST_F(DisplaySetup, AServerWithVisualsOnlyStillRenders) {
    // The offered name only begins like the extension's, so neither way to ask for configurations
    // is open and the visuals must do.
    connectIndirect({.glxMinorVersion = 0, .glxExtensions = "GLX_SGIX_fbconfig_not"});
    const GlWindow gl(display, kSmallWindow);
    clearTo(kGreen);
    EXPECT_EQ(gl.present().at(0, 0), kGreen);
    EXPECT_THAT(takeLog(), Not(Contains(hasOpcode(glx::kClientInfo))));

    // The empty list is still not null, and the count must be written as 0.
    int count = kUntouched;
    EXPECT_TRUE(XOwned<GLXFBConfig>(glXGetFBConfigs(display, 0, &count)));
    EXPECT_EQ(count, 0);
    EXPECT_THAT(chooseIds({}), IsEmpty());
    GLXFBConfig config = glXGetFBConfigFromVisualSGIX(display, gl.visual.get());
    EXPECT_EQ(attributeOf(config, GLX_X_VISUAL_TYPE), GLX_TRUE_COLOR);
    EXPECT_EQ(attributeOf(config, GLX_DRAWABLE_TYPE), GLX_WINDOW_BIT | GLX_PIXMAP_BIT);
    EXPECT_EQ(attributeOf(config, GLX_STENCIL_SIZE), 8);
}

TEST_F(DisplaySetup, ABadReplyFailsTheCallAndTheNextCallTriesAgain) {
    // Puts two counts in the reply's header and `words` 32-bit zeros after it, which need not
    // match the counts.
    const auto list = [](uint32_t entries, uint32_t items, size_t words) {
        return Action::reply(WireBytes().u32(entries, items), WireBytes().zeros(words * 4));
    };
    // Two visuals of 18 properties take 36 words, so 35 are too few; two configurations of 4 pairs
    // take 16, so 15 are too few. The size that wraps is 2^31 entries of 2^30 pairs, or 2^61 pairs
    // of 8 bytes: 2^64 bytes, which becomes 0 in 64 bits. Entries without pairs need no bytes, so
    // a size check alone passes them, and a loop over them would run two billion times.
    const struct {
        const char* what;
        int request;
        Action answer;
    } cases[] = {
        {"GLX 2", glx::kQueryVersion, Action::reply(WireBytes().u32(2, 0), WireBytes().zeros(8))},
        {"too few properties", glx::kGetVisualConfigs, list(1, 17, 17)},
        {"too many properties", glx::kGetVisualConfigs, list(1, 501, 501)},
        {"visuals missing", glx::kGetVisualConfigs, list(2, 18, 35)},
        {"pairs missing", glx::kGetFBConfigs, list(2, 4, 15)},
        {"a size that wraps", glx::kGetFBConfigs, list(0x8000'0000, 0x4000'0000, 2)},
        {"endless empty entries", glx::kGetFBConfigs, list(0x7fff'ffff, 0, 2)},
    };
    for (const auto& [what, request, answer] : cases) {
        SCOPED_TRACE(what);
        connectIndirect();
        server().onGlx(request, answer);
        EXPECT_FALSE(glXQueryVersion(display, nullptr, nullptr));
        // The same display is used again without a script, so a failed set-up must not be
        // remembered.
        server().clearScripts();
        EXPECT_THAT(chooseIds({}), Not(IsEmpty()));
    }

    // An error in place of a reply fails the call too, and reaches the program's handler exactly
    // once.
    for (const int request : {glx::kQueryVersion, glx::kGetVisualConfigs, glx::kGetFBConfigs}) {
        connectIndirect();
        server().onGlx(request, refusal());
        EXPECT_FALSE(glXQueryVersion(display, nullptr, nullptr));
        EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch));
    }
}

TEST_F(DisplaySetup, AScreenWithoutVisualsHasNothingToOffer) {
    connectIndirect();
    // An empty reply isn't a failure: the set-up succeeds, but the screen then lacks even a server
    // string.
    server().onGlx(glx::kGetVisualConfigs, Action::reply());
    EXPECT_TRUE(glXQueryVersion(display, nullptr, nullptr));
    EXPECT_EQ(chooseVisual({GLX_RGBA}), 0);
    EXPECT_THAT(chooseIds({}), IsEmpty());
    EXPECT_EQ(glXQueryServerString(display, 0, GLX_VENDOR), nullptr);
}

TEST_F(DisplaySetup, GlxErrorsHaveNames) {
    connectIndirect();
    int firstError = 0;
    ASSERT_TRUE(glXQueryExtension(display, &firstError, nullptr));
    ASSERT_TRUE(glXQueryVersion(display, nullptr, nullptr));
    const auto textOf = [&](int code) {
        char text[100];
        XGetErrorText(display, code, text, sizeof text);
        return std::string(text);
    };
    EXPECT_THAT(textOf(firstError), StartsWith("GLXBadContext"));
    // GLX errors count up from the first code that the server assigned, and this one is 11 further
    // on.
    EXPECT_THAT(textOf(firstError + 11), StartsWith("GLXBadCurrentDrawable"));
    EXPECT_THAT(textOf(BadValue), StartsWith("BadValue"));
}

/// The configuration and context belong to a display that works.
void expectNothingToBeMade(Display* dpy, GLXFBConfig config, GLXContext context) {
    XVisualInfo visual{};
    int list[] = {None};
    int count = 0;
    EXPECT_FALSE(glXChooseVisual(dpy, 0, list));
    EXPECT_FALSE(glXChooseFBConfig(dpy, 0, list, &count));
    EXPECT_FALSE(glXGetFBConfigs(dpy, 0, &count));
    EXPECT_FALSE(glXGetFBConfigFromVisualSGIX(dpy, &visual));
    EXPECT_FALSE(glXCreateContext(dpy, &visual, nullptr, True));
    EXPECT_FALSE(glXCreateNewContext(dpy, config, GLX_RGBA_TYPE, nullptr, True));
    EXPECT_FALSE(glXCreateContextWithConfigSGIX(dpy, config, GLX_RGBA_TYPE, nullptr, True));
    EXPECT_FALSE(glXCreateWindow(dpy, config, 1, nullptr));
    EXPECT_FALSE(glXCreatePixmap(dpy, config, 1, nullptr));
    EXPECT_FALSE(glXCreateGLXPixmap(dpy, &visual, 1));
    EXPECT_FALSE(glXCreatePbuffer(dpy, config, nullptr));
    EXPECT_FALSE(glXCreateGLXPbufferSGIX(dpy, config, 1, 1, nullptr));
    EXPECT_FALSE(glXMakeCurrent(dpy, 1, context));

    // These calls are only expected to come back, as no result of theirs is checked.
    glXSwapBuffers(dpy, 1);
    glXCopyContext(dpy, context, context, 0);
    glXSelectEvent(dpy, 1, 0);
    glXDestroyWindow(dpy, 1);
    glXDestroyPixmap(dpy, 1);
    glXDestroyGLXPixmap(dpy, 1);
    glXDestroyPbuffer(dpy, 1);
    // The context must survive this, since the caller passes it in again for the next display and
    // destroys it through its own display at the end.
    glXDestroyContext(dpy, context);
}

void expectNothingToBeKnown(Display* dpy) {
    XVisualInfo visual{};
    // Both outputs of a query share this variable, so a write to either would show.
    int number = kUntouched;
    unsigned value = kUntouched;
    float factor = kUntouched;
    EXPECT_FALSE(glXQueryExtension(dpy, &number, &number));
    EXPECT_FALSE(glXQueryVersion(dpy, &number, &number));
    EXPECT_EQ(glXGetConfig(dpy, &visual, GLX_USE_GL, &number), GLX_NO_EXTENSION);
    EXPECT_FALSE(glXQueryServerString(dpy, 0, GLX_VENDOR));
    EXPECT_FALSE(glXQueryExtensionsString(dpy, 0));
    EXPECT_FALSE(glXGetTransparentIndexQOR(dpy, 1, 2, &value));
    // The results of these two calls aren't checked; the untouched outputs are the evidence.
    glXQueryDrawable(dpy, 1, GLX_WIDTH, &value);
    glXGetVideoResizeQOR(dpy, 1, &factor);
    EXPECT_EQ(number, kUntouched);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(factor, kUntouched);
}

TEST_F(DisplaySetup, CallsFailCleanlyWithoutADisplayOrWithoutGlx) {
    connectToHeadless();
    GLXFBConfig config = usualConfig();
    GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, False);
    const StandInServer bare(headless, {.hasGlx = false});
    const XOwned<Display> withoutGlx = openDisplay(bare.displayName());

    const std::string messages = stderrOf([&] {
        // The cast gives both entries the same type, which the braced list needs.
        for (Display* dpy : {static_cast<Display*>(nullptr), withoutGlx.get()}) {
            expectNothingToBeMade(dpy, config, context);
            expectNothingToBeKnown(dpy);
        }
    });
    EXPECT_THAT(messages, HasSubstr("extension \"GLX\" missing"));
    glXDestroyContext(display, context);
}

}  // namespace
}  // namespace qor::test
