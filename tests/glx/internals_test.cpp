// What no exported function shows on this machine.

#include "glx_fixture.h"

#include <unistd.h>

#include <array>

#include "direct/glx_window_list.h"
#include "glx/debug_hooks.h"
#include "glx/display/display_setup.h"
#include "glx/display/local_display.h"
#include "glx/handles.h"
#include "glx/threads/thread_id_scan.h"
#include "support/scoped_env.h"

namespace qor::test {
namespace {

using testing::ElementsAre;

using Internals = GlxTest;

TEST(ThreadIdScan, FindsTheLoadOfTheIdInSparcCode) {
    constexpr uint32_t kNop = 0x01000000;
    constexpr uint32_t kRet = 0x81C7E008;
    constexpr uint32_t kRetl = 0x81C3E008;
    constexpr uint32_t kCall = 0x40000123;
    constexpr uint32_t kLoadG7 = 0xD001E050;  // ld [%g7 + 0x50], %o0
    constexpr uint32_t kLoadO0 = 0xD0022008;  // ld [%o0 + 8], %o0
    // A load from %g7 is found at index 15 but no longer at 16. A load from %o0 needs a call and
    // its delay slot before it, and counts up to index 7: five nops, kCall and kNop put it at 7,
    // six nops at 8. kRet ends the search, while a load in the delay slot of kRetl still counts. A
    // %g7 load wins even behind a matching %o0 one.
    const struct {
        size_t leadingNops;
        std::vector<uint32_t> code;
        std::optional<int> offset;
    } cases[] = {
        {0, {kLoadG7}, 0x50},
        {15, {kLoadG7}, 0x50},
        {16, {kLoadG7}, {}},
        {0, {kRet, kLoadG7}, {}},
        {0, {kRetl, kLoadG7}, 0x50},
        {5, {kCall, kNop, kLoadO0}, 8},
        {6, {kCall, kNop, kLoadO0}, {}},
        {0, {kCall, kLoadO0}, {}},
        {0, {kCall, kNop, kNop, kCall, kNop, kLoadO0}, 8},
        {0, {kCall, kNop, kRet, kCall, kNop, kLoadO0}, {}},
        {0, {kCall, kNop, kLoadO0, kLoadG7}, 0x50},
    };
    // Taken by value, since the table is const and the code is padded in place.
    for (auto [leadingNops, code, offset] : cases) {
        code.insert(code.begin(), leadingNops, kNop);
        code.resize(2 * kScannedInstructions, kNop);
        EXPECT_EQ(scanForThreadIdOffset(std::span(code).first<kScannedInstructions>()), offset)
            << testing::PrintToString(code);
    }
}

TEST(LocalDisplay, IsToldFromItsName) {
    // Zeroed and offered one byte short, so the name ends in a null even if gethostname cuts it
    // off.
    char host[128] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const std::string ownName = host;
    for (const std::string name : {"", "unix", "localhost", "shmLink", ownName.c_str()}) {
        EXPECT_TRUE(isLocalDisplayName(name + ":0.0")) << name;
    }
    EXPECT_FALSE(isLocalDisplayName("192.0.2.1:0"));
    // Without a colon even a local host's name is no display name.
    EXPECT_FALSE(isLocalDisplayName("localhost"));
    EXPECT_FALSE(isLocalDisplayName(std::string(128, 'a') + ":0"));
}

// Configuration 0 has no visual, 1 has one of the screen's, 2 names one that does not exist, and 3
// repeats 0.
TEST_F(Internals, PixelMasksComeFromAVisualOrElseFromTheBufferSize) {
    constexpr int kNoSuchVisual = 0x7fffffff;
    connectWithConfigs({{{GLX_VISUAL_ID, None}},
                        {},
                        {{GLX_VISUAL_ID, kNoSuchVisual}, {GLX_BUFFER_SIZE, 8}},
                        {{GLX_VISUAL_ID, None}}});
    int count = 0;
    const XOwned<GLXFBConfig> configs(glXGetFBConfigs(display, 0, &count));
    ASSERT_EQ(count, 4);
    const auto masks = [&](int index) {
        const GlxFBConfig& config = *configOf(configs.get()[index]);
        return std::array{config.redMask, config.greenMask, config.blueMask, config.alphaMask};
    };
    EXPECT_THAT(masks(0), ElementsAre(0xff, 0xff00, 0xff0000, 0xff000000));
    EXPECT_THAT(masks(1), ElementsAre(0xff0000, 0xff00, 0xff, 0xff000000));
    // With no visual to be found, 8 bits are split from the lowest up into 3 red, 3 green and 2
    // blue, which leaves none for alpha.
    EXPECT_THAT(masks(2), ElementsAre(0x7, 0x38, 0xc0, 0));
    // The attributes equal those of configuration 0 but the masks do not, so the place in the list
    // matters: this one comes after a configuration with a visual.
    EXPECT_EQ(masks(3), masks(1));
}

TEST_F(Internals, AGlxWindowStandsForItsXWindowOnEveryPhysicalScreen) {
    constexpr int kScreens = 3;
    connect({.screens = kScreens});
    GLXFBConfig config = usualConfig();
    const Window xWindow = createWindow(display, kSmallWindow, visualOf(config).get());
    const GLXWindow window = glXCreateWindow(display, config, xWindow, nullptr);

    GlxDisplayPrivate& record = *__glXCommonInit(display);
    // One glXCreateWindow leaves a record for each screen, found by that screen's own ID and
    // pointing to that screen's X window.
    for (int screen = 0; screen < kScreens; ++screen) {
        const GlxWindow* found =
            cglxdFindGlxWindow(record, standin::perScreenDrawable(window, screen));
        ASSERT_TRUE(found) << screen;
        EXPECT_EQ(found->xWindow, standin::perScreenDrawable(xWindow, screen));
        EXPECT_EQ(found->screenRecord, &record.screens[screen]);
    }
    glXDestroyWindow(display, window);
    EXPECT_FALSE(cglxdFindGlxWindow(record, window));
}

TEST_F(Internals, TheProbesThatNothingCallsWork) {
    connectToHeadless();
    EXPECT_FALSE(IsPxaPossible(display, 0));
    connect();
    EXPECT_TRUE(IsPxaPossible(display, 0));
    // The display is the one that has just passed, so the answer follows the environment at the
    // time of the call and is not kept from the first one.
    const ScopedEnv testModule("QOR_OGL_DPTESTSO", "/lib/oglQORWdpa.so");
    EXPECT_FALSE(IsPxaPossible(display, 0));

    __glXExitServer(display);
    EXPECT_EQ(takeLog().back(), vendorRequest(glx::kVendorPrivate, 0x800, {}));
}

}  // namespace
}  // namespace qor::test
