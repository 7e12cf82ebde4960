// A program may send through XCB on the display's own connection, from any thread and without
// XLockDisplay, while another of its threads calls GLX inside XLockDisplay. When Xlib holds the
// connection, XCB takes it back under Xlib's lock of the display, and so waits for the thread
// that holds XLockDisplay. Each test runs in a process of its own.

#include "glx_fixture.h"

#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/thread_state.h"
#include "support/watchdog.h"

#include <X11/Xlib-xcb.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace qor::test {
namespace {

class XcbBesideGlx : public ServerTest, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        XInitThreads();
        if (GetParam().xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", GetParam().xinerama);
        connect({.screens = GetParam().screens, .keepLog = false});
        ASSERT_TRUE(glXInitThreadsQOR());
    }

private:
    std::optional<ScopedEnv> xinerama_;
};

// A direct context asks the server about a window that is new to it.
TEST_P(XcbBesideGlx, AMakeCurrentInsideXLockDisplayGoesOnWhileAnotherThreadWaitsToSend) {
    const GlWindow gl(display, kSmallWindow);
    const Window fresh = createWindow(display, {40, 0, 32, 32}, gl.visual.get());

    XLockDisplay(display);
    XNoOp(display);  // leaves Xlib holding the connection
    std::atomic<pid_t> sender = 0;
    std::jthread sending([&] {
        sender = gettid();
        xcb_no_operation(XGetXCBConnection(display));
    });
    while (sender == 0 || !isAsleep(sender)) std::this_thread::yield();

    Watchdog watchdog(std::chrono::seconds(20),
                      "the make-current inside XLockDisplay waits for ever");
    EXPECT_TRUE(glXMakeCurrent(display, fresh, gl.context));
    watchdog.done();
    XUnlockDisplay(display);
}

std::string nameOf(const testing::TestParamInfo<Road>& road) { return road.param.name; }

static_assert(kRoads[0].screens == 0);
INSTANTIATE_TEST_SUITE_P(DirectRoads, XcbBesideGlx,
                         testing::Values(kRoads[1], kRoads[2], kRoads[3]), nameOf);

}  // namespace
}  // namespace qor::test
