// Indirect contexts, from creation to destruction.

#include "glx_fixture.h"

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Property;

using Contexts = GlxTest;

auto isRender() { return Property(&WireRequest::minorOpcode, glx::kRender); }

TEST_F(Contexts, WithoutOneNothingIsCurrentAndNothingIsSent) {
    connectIndirect();
    EXPECT_TRUE(glXMakeCurrent(display, None, nullptr));
    EXPECT_FALSE(glXMakeCurrent(display, DefaultRootWindow(display), nullptr));
    glXWaitGL();
    glXWaitX();
    glXUseXFont(1, 0, 1, 1);
    glXDestroyContext(display, nullptr);
    EXPECT_THAT(takeLog(), IsEmpty());
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(glXGetCurrentDisplayEXT(), nullptr);
    EXPECT_EQ(glXGetCurrentDrawable(), None);
    EXPECT_EQ(glXGetCurrentReadDrawableSGI(), None);
}

TEST_F(Contexts, EachFormOfCreationSendsItsOwnRequest) {
    connectIndirect();
    GLXFBConfig config = usualConfig();
    const int configId = attributeOf(config, GLX_FBCONFIG_ID);
    const XOwned<XVisualInfo> info = visualOf(config);
    takeLog();

    GLXContext first = glXCreateContext(display, info.get(), nullptr, True);
    GLXContext second = glXCreateNewContext(display, config, GLX_RGBA_TYPE, first, True);
    GLXContext third = glXCreateContextWithConfigSGIX(display, config, GLX_RGBA_TYPE, first, False);
    const std::vector<WireRequest> log = takeLog();
    ASSERT_EQ(log.size(), 3U);
    const uint32_t id = log[0].at(4);
    const auto fromConfig = [&](uint32_t newId) {
        return WireBytes().u32(newId, configId, 0, GLX_RGBA_TYPE, id, False);
    };
    EXPECT_THAT(
        log,
        ElementsAre(glxRequest(glx::kCreateContext, WireBytes().u32(id, info->visualid, 0, 0, 0)),
                    glxRequest(glx::kCreateNewContext, fromConfig(log[1].at(4))),
                    vendorRequest(glx::kVendorPrivateWithReply, glx::kCreateContextWithConfigSGIX,
                                  fromConfig(log[2].at(12)))));

    for (GLXContext context : {first, second, third}) {
        const auto query = [&](int attribute) {
            int value = kUntouched;
            glXQueryContext(display, context, attribute, &value);
            return value;
        };
        EXPECT_FALSE(glXIsDirect(display, context));
        EXPECT_EQ(query(GLX_FBCONFIG_ID), configId);
        EXPECT_EQ(query(GLX_RENDER_TYPE), GLX_RGBA_TYPE);
        EXPECT_EQ(query(GLX_VISUAL_ID), kUntouched);
        glXDestroyContext(display, context);
    }
    EXPECT_EQ(takeLog().at(0), glxRequest(glx::kDestroyContext, WireBytes().u32(id)));
}

TEST_F(Contexts, CreationFailsForWhatCannotWork) {
    connectWithConfigs({{}});
    XVisualInfo withGl = visual(1);
    XVisualInfo withoutGl = visual(2);
    GLXFBConfig config = glXGetFBConfigFromVisualSGIX(display, &withGl);
    takeLog();

    EXPECT_FALSE(glXCreateContext(display, &withoutGl, nullptr, True));
    EXPECT_FALSE(glXCreateContext(display, nullptr, nullptr, True));
    EXPECT_FALSE(glXCreateNewContext(display, nullptr, GLX_RGBA_TYPE, nullptr, True));
    EXPECT_FALSE(glXCreateNewContext(display, config, GLX_COLOR_INDEX_TYPE, nullptr, True));
    EXPECT_THAT(takeLog(), IsEmpty());

    server().onVendor(glx::kCreateContextWithConfigSGIX, refusal());
    EXPECT_FALSE(glXCreateContextWithConfigSGIX(display, config, GLX_RGBA_TYPE, nullptr, True));
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch));
}

TEST_F(Contexts, SwitchingSendsQueuedCommandsToTheOldOneAlsoAcrossDisplays) {
    connectToHeadless();
    const XOwned<Display> other = openDisplay(headless.displayName());
    const GlWindow a(display, {0, 0, 32, 32});
    clearTo(kRed);
    const GlWindow b(display, {40, 0, 32, 32});
    clearTo(kGreen);
    const GlWindow c(other.get(), {80, 0, 32, 32});
    clearTo(kBlue);

    for (const auto& [gl, color] : {std::pair(&a, kRed), {&c, kBlue}, {&b, kGreen}}) {
        gl->makeCurrent();
        EXPECT_EQ(glXGetCurrentContext(), gl->context);
        EXPECT_EQ(glXGetCurrentDisplay(), gl->display);
        EXPECT_EQ(glXGetCurrentReadDrawable(), gl->window);
        EXPECT_EQ(gl->present().at(0, 0), color);
    }
}

TEST_F(Contexts, OneThatIsDestroyedWhileCurrentDrawsUntilItIsReleased) {
    connectToHeadless();
    GlWindow gl(display, kSmallWindow);
    GLXContext context = std::exchange(gl.context, nullptr);
    glXDestroyContext(display, context);
    glXDestroyContext(display, context);

    EXPECT_FALSE(glXMakeCurrent(display, gl.window, context));
    EXPECT_EQ(glXGetCurrentContext(), context);
    clearTo(kRed);
    EXPECT_EQ(gl.present().at(0, 0), kRed);
    EXPECT_TRUE(glXMakeCurrent(display, None, nullptr));

    // The handle is stale from here on.
    int value = 0;
    EXPECT_EQ(glXQueryContext(display, context, GLX_SCREEN, &value), GLX_BAD_CONTEXT);
    EXPECT_FALSE(glXMakeCurrent(display, gl.window, context));
    EXPECT_FALSE(glXCreateContext(display, gl.visual.get(), context, False));
    glXDestroyContext(display, context);
}

TEST_F(Contexts, TheCurrentOneKeepsDrawingWhenItsSuccessorIsRefused) {
    constexpr XID kNoWindow = 0x1234;
    // The headless server releases the current context before it refuses, and so does a Qor server
    // in front of it; the script does not.
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        for (const bool scripted : {false, true}) {
            SCOPED_TRACE(testing::Message() << vendor << (scripted ? ", scripted" : ""));
            connectIndirect({.vendor = vendor});
            const GlWindow gl(display, kSmallWindow);
            if (scripted) {
                server().onGlx(glx::kMakeCurrent, [](const WireRequest& request) {
                    return request.at(4) == kNoWindow ? refusal()(request) : Action::forward();
                });
            }
            EXPECT_FALSE(glXMakeCurrent(display, kNoWindow, gl.context));
            EXPECT_THAT(errors.take(display), testing::SizeIs(1));

            EXPECT_EQ(glXGetCurrentDrawable(), gl.window);
            clearTo(kGreen);
            EXPECT_EQ(gl.present().at(0, 0), kGreen);
        }
    }
}

TEST_F(Contexts, OneThatTheServerBindsWithoutATagIsRefused) {
    constexpr XID kLure = 0x1234;
    const auto withoutTag = [](size_t drawOffset) -> StandInServer::Script {
        return [=](const WireRequest& request) {
            return request.at(drawOffset) == kLure ? Action::reply(WireBytes().u32(0))
                                                   : Action::forward();
        };
    };
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        SCOPED_TRACE(vendor);
        connectIndirect({.vendor = vendor});
        const GlWindow gl(display, kSmallWindow);
        GLXContext other = glXCreateContext(display, gl.visual.get(), nullptr, False);
        server().onGlx(glx::kMakeCurrent, withoutTag(4));
        server().onGlx(glx::kMakeContextCurrent, withoutTag(8));

        EXPECT_FALSE(glXMakeCurrent(display, kLure, other));
        EXPECT_FALSE(glXMakeContextCurrent(display, kLure, gl.window, other));
        EXPECT_THAT(errors.take(display), IsEmpty());
        EXPECT_EQ(glXGetCurrentContext(), gl.context);
        EXPECT_EQ(glXGetCurrentDrawable(), gl.window);
        clearTo(kGreen);
        EXPECT_EQ(gl.present().at(0, 0), kGreen);
        glXDestroyContext(display, other);
    }
}

using CurrentContext = WireTest;

TEST_F(CurrentContext, ItsRequestsCarryItsTagAndFollowItsCommands) {
    for (const int request : {glx::kUseXFont, glx::kSwapBuffers, glx::kCopyContext}) {
        server().onGlx(request, Action::swallow());
    }
    GLXContext other = glXCreateContext(display, gl->visual.get(), gl->context, False);
    const WireRequest creation = takeRequests().at(0);
    const uint32_t otherId = creation.at(4);
    const uint32_t ownId = creation.at(16);
    const auto afterACommand = [&](auto call) {
        glLoadIdentity();
        call();
        const std::vector<WireRequest> requests = takeLog();
        EXPECT_THAT(requests, ElementsAre(isRender(), testing::_));
        return requests.at(1);
    };

    EXPECT_EQ(afterACommand(glXWaitGL), single(glx::kWaitGL));
    EXPECT_EQ(afterACommand(glXWaitX), single(glx::kWaitX));
    EXPECT_EQ(afterACommand([] { glXUseXFont(7, 32, 96, 1000); }),
              single(glx::kUseXFont, WireBytes().u32(7, 32, 96, 1000)));
    EXPECT_EQ(afterACommand([&] { glXSwapBuffers(display, gl->window); }),
              single(glx::kSwapBuffers, WireBytes().u32(gl->window)));
    EXPECT_EQ(afterACommand([&] { glXSwapBuffers(display, 7); }),
              glxRequest(glx::kSwapBuffers, WireBytes().u32(0, 7)));
    EXPECT_EQ(afterACommand([&] { glXCopyContext(display, gl->context, other, 5); }),
              glxRequest(glx::kCopyContext, WireBytes().u32(ownId, otherId, 5, contextTag)));
    EXPECT_EQ(afterACommand([&] { glXCopyContext(display, other, nullptr, 5); }),
              glxRequest(glx::kCopyContext, WireBytes().u32(otherId, 0, 5, 0)));
    glXDestroyContext(display, other);
}

TEST_F(CurrentContext, AnOlderServerGetsTheSgiRequestForASeparateReadDrawable) {
    constexpr uint32_t kMakeCurrentReadSgi = 0x10001;
    restart({.glxMinorVersion = 2});
    gl->makeCurrent();
    const uint32_t id = takeRequests().at(0).at(8);
    const Window read = createWindow(display, kSmallWindow, gl->visual.get());
    const WireRequest expected =
        vendorPrivateWithReply(kMakeCurrentReadSgi, WireBytes().u32(gl->window, read, id));

    server().onVendor(kMakeCurrentReadSgi, Action::reply(WireBytes().u32(contextTag)));
    EXPECT_TRUE(glXMakeCurrentReadSGI(display, gl->window, read, gl->context));
    EXPECT_THAT(takeRequests(), ElementsAre(expected));
    EXPECT_EQ(glXGetCurrentReadDrawableSGI(), read);
}

}  // namespace
}  // namespace qor::test
