// A program may send through XCB on the display's own connection, from any thread and without
// XLockDisplay, while another of its threads calls GLX inside XLockDisplay. When Xlib holds the
// connection, XCB takes it back under Xlib's lock of the display, and so waits for the thread
// that holds XLockDisplay. A GLX call there that sends requests of the library's own must go on.
// Each test runs in a process of its own.

#include "glx_fixture.h"

#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/thread_state.h"
#include "support/watchdog.h"

#include <X11/Xlib-xcb.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace qor::test {
namespace {

/// Runs `call` inside XLockDisplay, while another thread waits in XCB to send. The process ends if
/// `call` waits for ever.
void besideAThreadSendingThroughXcb(Display* display, const std::function<void()>& call) {
    XLockDisplay(display);
    XNoOp(display);  // leaves Xlib holding the connection
    const std::jthread sending =
        startAndWaitUntilAsleep([&] { xcb_no_operation(XGetXCBConnection(display)); });

    Watchdog watchdog(std::chrono::seconds(20), "the GLX call inside XLockDisplay waits for ever");
    call();
    watchdog.done();
    XUnlockDisplay(display);
}

class XcbBesideGlx : public ServerTest {
protected:
    void start(const Road& road) {
        XInitThreads();
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        connect({.directAccess = road.screens > 0,
                 .screens = std::max(road.screens, 1),
                 .keepLog = false});
        ASSERT_TRUE(glXInitThreadsQOR());
    }

private:
    std::optional<ScopedEnv> xinerama_;
};

class XcbBesideDirectGlx : public XcbBesideGlx, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override { start(GetParam()); }
};

// A direct context asks the server about a window that is new to it.
TEST_P(XcbBesideDirectGlx, AMakeCurrentOnANewWindowGoesOn) {
    const GlWindow gl(display, kSmallWindow);
    const Window fresh = createWindow(display, {40, 0, 32, 32}, gl.visual.get());
    besideAThreadSendingThroughXcb(
        display, [&] { EXPECT_TRUE(glXMakeCurrent(display, fresh, gl.context)); });
}

std::string nameOf(const testing::TestParamInfo<Road>& road) { return road.param.name; }

static_assert(kRoads[0].screens == 0);
INSTANTIATE_TEST_SUITE_P(DirectRoads, XcbBesideDirectGlx,
                         testing::Values(kRoads[1], kRoads[2], kRoads[3]), nameOf);

// An indirect context that the server refuses to bind elsewhere is bound again where it was
// current. The program hears of the refusal once; the second binding is the library's own.
TEST_F(XcbBesideGlx, AnIndirectMakeCurrentThatTheServerRefusesGoesOn) {
    start(kRoads[0]);
    const GlWindow gl(display, kSmallWindow);
    const Window other = createWindow(display, {40, 0, 32, 32}, gl.visual.get());
    server().onGlx(glx::kMakeCurrent, refusal());
    besideAThreadSendingThroughXcb(
        display, [&] { EXPECT_FALSE(glXMakeCurrent(display, other, gl.context)); });
    server().clearScripts();
    EXPECT_THAT(errors.takeCodes(display), testing::ElementsAre(BadMatch));
}

}  // namespace
}  // namespace qor::test
