// The X errors of threads that share a display with threads in GLX. The library sends some
// requests of its own under an error trap; the errors of everybody else's must still reach the
// program's handler, each once. Each test runs in a process of its own, since glXInitThreadsQOR
// lasts for the process.

#include "glx_fixture.h"

#include "support/roads.h"
#include "support/scoped_env.h"

#include <X11/Xproto.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qor::test {
namespace {

constexpr int kErringThreads = 2;
constexpr int kGlThreads = 2;
/// No client of the server has this resource.
constexpr XID kNoDrawable = 0x0ffff000;
constexpr Rect kPlace{10, 10, 16, 16};

/// What a GL thread does over and over, which makes the library trap X errors of its own.
struct Probe {
    const char* name;
    int rounds;
    /// One round, with the thread's own context, which is current on none.
    void (*round)(Display* display, const XVisualInfo& visual, GLXContext context);
};

/// A thread that ends with its context current leaves the library to release it.
void endWithContextCurrent(Display* display, const XVisualInfo& visual, GLXContext context) {
    const Window window = createWindow(display, kPlace, &visual);
    std::thread([&] { EXPECT_TRUE(glXMakeCurrent(display, window, context)); }).join();
    XDestroyWindow(display, window);
}

/// A window that the library hasn't seen makes it ask the server what the window is.
void bindToNewWindow(Display* display, const XVisualInfo& visual, GLXContext context) {
    const Window window = createWindow(display, kPlace, &visual);
    EXPECT_TRUE(glXMakeCurrent(display, window, context));
    EXPECT_TRUE(glXMakeCurrent(display, None, nullptr));
    XDestroyWindow(display, window);
}

constexpr Probe kReleaseAtThreadEnd{
    .name = "ReleaseAtThreadEnd", .rounds = 150, .round = endWithContextCurrent};
constexpr Probe kMakeCurrentOnNewWindows{
    .name = "MakeCurrentOnNewWindows", .rounds = 150, .round = bindToNewWindow};

class SharedDisplayErrors : public ServerTest,
                            public testing::WithParamInterface<std::tuple<Road, Probe>> {
protected:
    void SetUp() override {
        XInitThreads();
        const Road& road = std::get<0>(GetParam());
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        if (road.screens == 0) {
            connectToHeadless();
        } else {
            connect({.screens = road.screens, .keepLog = false});
        }
        ASSERT_TRUE(glXInitThreadsQOR());
    }

    /// Runs the probe on the GL threads, while other threads ask about a drawable that doesn't
    /// exist until the GL threads are done. Returns how often they asked.
    int askWhileProbing(const Probe& probe) {
        XOwned<XVisualInfo> visual = chooseVisual();
        std::atomic<bool> probing = true;
        std::atomic<int> questions = 0;
        std::vector<std::jthread> erring;
        for (int thread = 0; thread < kErringThreads; ++thread) {
            erring.emplace_back([&] {
                while (probing) {
                    Window root = None;
                    int x = 0;
                    int y = 0;
                    unsigned width = 0;
                    unsigned height = 0;
                    unsigned border = 0;
                    unsigned depth = 0;
                    EXPECT_FALSE(XGetGeometry(display, kNoDrawable, &root, &x, &y, &width, &height,
                                              &border, &depth));
                    ++questions;
                }
            });
        }
        {
            std::vector<std::jthread> gl;
            for (int thread = 0; thread < kGlThreads; ++thread) {
                gl.emplace_back([&] {
                    GLXContext context = glXCreateContext(display, visual.get(), nullptr, True);
                    for (int round = 0; round < probe.rounds; ++round) {
                        probe.round(display, *visual, context);
                    }
                    glXDestroyContext(display, context);
                });
            }
        }
        probing = false;
        erring.clear();
        return questions;
    }

    XOwned<XVisualInfo> chooseVisual() {
        VisualAttributes attributes = usualVisual();
        attributes.push_back(None);
        return XOwned<XVisualInfo>(
            glXChooseVisual(display, DefaultScreen(display), attributes.data()));
    }

private:
    std::optional<ScopedEnv> xinerama_;
};

TEST_P(SharedDisplayErrors, EachErrorOfTheOtherThreadsReachesTheHandlerOnce) {
    const int questions = askWhileProbing(std::get<1>(GetParam()));

    int answered = 0;
    int others = 0;
    for (const XErrorEvent& error : errors.take(display)) {
        const bool theirs = error.request_code == X_GetGeometry &&
                            error.error_code == BadDrawable && error.resourceid == kNoDrawable;
        ++(theirs ? answered : others);
    }
    EXPECT_EQ(answered, questions);
    EXPECT_EQ(others, 0);
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Road, Probe>>& instance) {
    return std::string(std::get<0>(instance.param).name) + std::get<1>(instance.param).name;
}

INSTANTIATE_TEST_SUITE_P(Everywhere, SharedDisplayErrors,
                         testing::Combine(testing::ValuesIn(kRoads),
                                          testing::Values(kReleaseAtThreadEnd)),
                         nameOf);
// Only a direct context on a single screen asks under a trap about a window that is new to it.
static_assert(kRoads[1].screens == 1 && !kRoads[1].xinerama);
INSTANTIATE_TEST_SUITE_P(OneScreen, SharedDisplayErrors,
                         testing::Values(std::tuple(kRoads[1], kMakeCurrentOnNewWindows)), nameOf);

}  // namespace
}  // namespace qor::test
