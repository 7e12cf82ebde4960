// Displays that are made of several physical screens, as far as no context is involved.

#include "glx_fixture.h"

#include "support/first_run.h"
#include "support/scoped_env.h"

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Property;

class Panoramix : public GlxTest {
protected:
    /// GLX windows are looked up on every screen exactly when multi-screen rendering is in force.
    bool rendersOnAllScreens() {
        GLXFBConfig config = usualConfig();
        const Window window = createWindow(display, kSmallWindow, visualOf(config).get());
        // Setting up a display asks for screen drawables too. Emptying the log here leaves only
        // what glXCreateWindow sends to be judged.
        takeLog();
        EXPECT_NE(glXCreateWindow(display, config, window, nullptr), None);
        // Matches gives a bool instead of failing the test, so that callers can expect either
        // answer.
        return testing::Matches(Contains(
            Property(&WireRequest::vendorCode, uint32_t{glx::kScreenDrawables})))(takeLog());
    }

    // The first GLX call on a display sets it up, so a setup that fails shows here as a missing
    // screen.
    bool hasScreen(int screen) {
        int count = 0;
        return XOwned<GLXFBConfig>(glXGetFBConfigs(display, screen, &count)) != nullptr;
    }
};

TEST_F(Panoramix, EveryPhysicalScreenHasConfigurationsWhetherOrNotItIsActive) {
    for (const bool active : {true, false}) {
        connect({.screens = 16, .panoramiXActive = active});
        // Screens count from 0, so 15 is the last of 16. That is also the most that fit: a count
        // of 17 is refused in the last test.
        EXPECT_TRUE(hasScreen(15));
        EXPECT_FALSE(hasScreen(16));
        EXPECT_EQ(rendersOnAllScreens(), active);
    }
}

TEST_F(Panoramix, SwitchingItOffLastsForTheProcess) {
    {
        const ScopedEnv off("QOR_OGL_XINERAMA", "off");
        const ScopedEnv verbose("QOR_OGL_SHOW_LIBS", "");
        connect({.screens = 2});
        // The notice comes with the first GLX use and not with the connection, so the capture
        // encloses the check.
        EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(rendersOnAllScreens()); }),
                  "\nDisable OpenGL Xinerama feature!\n\n");
    }
    // Both variables are restored by now, yet the new display still renders on one screen.
    connect({.screens = 2});
    EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(rendersOnAllScreens()); }), "");
}

constexpr char kTooLateForTheSwitch[] = "the process made its first GLX calls in an earlier run";

TEST_F(Panoramix, AProgramCanSwitchItOffAndChooseAPhysicalScreen) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kTooLateForTheSwitch;
    connect({.screens = 2});
    // This has to come before rendersOnAllScreens(), whose GLX calls would make it too late.
    EXPECT_TRUE(glXDisableXineramaQOR(display));
    EXPECT_FALSE(rendersOnAllScreens());

    int rgba[] = {GLX_RGBA, None};
    const XOwned<XVisualInfo> chosen(glXChooseVisual(display, 1, rgba));
    ASSERT_TRUE(chosen);
    GLXContext context = glXCreateContext(display, chosen.get(), nullptr, False);
    // Starts at 0 so that a query that fails cannot pass for screen 1.
    int screen = 0;
    glXQueryContext(display, context, GLX_SCREEN, &screen);
    EXPECT_EQ(screen, 1);
    glXDestroyContext(display, context);
}

TEST_F(Panoramix, ItStaysOnIfTheCallNamesAPlainDisplayOrComesTooLate) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kTooLateForTheSwitch;
    connectToHeadless();
    EXPECT_TRUE(glXDisableXineramaQOR(display));

    // In the test above the same call succeeds right after connect(). Here the use of the headless
    // display has come first, and that is enough to make it too late.
    connect({.screens = 2});
    EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(glXDisableXineramaQOR(display)); }),
                HasSubstr("must be called before any other GLX functions"));
    EXPECT_TRUE(rendersOnAllScreens());
}

TEST_F(Panoramix, MoreScreensThanFitFailTheCallThatAsked) {
    const auto drawables = [](int count, size_t dataSize) {
        return Action::reply(WireBytes().u32(count), WireBytes().zeros(dataSize));
    };
    connect({.screens = 2});
    server().onMajor(server().panoramiXCodes().majorOpcode, [](const WireRequest& request) {
        constexpr int kGetScreenCount = 2;
        if (request.minorOpcode() != kGetScreenCount) return Action::forward();
        return Action::rewrite([](WireBytes& reply) { reply.set<uint8_t>(1, 17); });
    });
    EXPECT_FALSE(hasScreen(0));

    server().clearScripts();
    // 17 is again one too many, -1 is negative, and 7 comes with too little data for seven
    // drawables. A failed setup is not remembered, so each hasScreen() asks the server anew.
    for (const Action& answer : {drawables(17, 48), drawables(-1, 44), drawables(7, 4)}) {
        server().onVendor(glx::kScreenDrawables, answer);
        EXPECT_FALSE(hasScreen(0));
    }
    // Here the server sends an error instead of a reply. The call fails in the same way, and the
    // error still reaches the program's handler.
    server().onVendor(glx::kScreenDrawables, refusal());
    EXPECT_FALSE(hasScreen(0));
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch));

    server().clearScripts();
    // With the scripts gone the setup succeeds on the same display, so the bad answers below meet
    // glXCreateWindow itself. There 3 fails as well, though it is within the limit, because the
    // display has 2 screens.
    GLXFBConfig config = usualConfig();
    for (const int count : {3, 17}) {
        server().onVendor(glx::kScreenDrawables, drawables(count, 48));
        const Window window = createWindow(display, kSmallWindow, visualOf(config).get());
        EXPECT_EQ(glXCreateWindow(display, config, window, nullptr), None);
    }
}

}  // namespace
}  // namespace qor::test
