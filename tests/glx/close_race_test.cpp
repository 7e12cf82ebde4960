// Threads that close displays of their own at the same moment. Each test runs in a process of its
// own, since glXInitThreadsQOR lasts for the process.
//
// The program defines XESetCloseDisplay, which Xlib's other clients in the process then reach
// instead of Xlib's. It lets every call through, and notes the close hooks that live in libXext:
// libXext frees a list that it shares between displays in such a hook, without a lock. Those hooks
// are held back until both threads have reached one, so that the closes overlap where they race.

#include "support/gl_window.h"
#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/server_fixture.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;
using CloseHook = int (*)(Display*, XExtCodes*);

constexpr int kThreads = 2;
constexpr int kRounds = 4;
/// Long enough for the other thread to reach its hook, however loaded the machine.
constexpr auto kMeetingLimit = 200ms;

/// libXext's close hooks on the program's displays, each of which runs late.
class HeldHooks {
public:
    static HeldHooks& instance() {
        static HeldHooks hooks;
        return hooks;
    }

    /// What Xlib is to call instead of `hook`.
    CloseHook hold(Display* display, int extension, CloseHook hook) {
        if (!livesInXext(hook)) return hook;
        const std::lock_guard lock(mutex_);
        held_.push_back({display, extension, hook});
        ++count_;
        return runLate;
    }

    /// All that have been registered, run or not.
    int count() {
        const std::lock_guard lock(mutex_);
        return count_;
    }

    /// Before threads begin to close their displays together.
    void expectMeeting() { arrivals_ = 0; }

private:
    struct Held {
        Display* display;
        int extension;
        CloseHook hook;
    };

    static bool livesInXext(CloseHook hook) {
        Dl_info place{};
        return hook && dladdr(reinterpret_cast<void*>(hook), &place) && place.dli_fname &&
               std::strstr(place.dli_fname, "libXext.so");
    }

    /// Waits, spinning so that both threads leave at once, for the other thread to arrive too.
    static int runLate(Display* display, XExtCodes* codes) {
        HeldHooks& hooks = instance();
        const CloseHook hook = hooks.take(display, codes->extension);
        ++hooks.arrivals_;
        const auto limit = std::chrono::steady_clock::now() + kMeetingLimit;
        while (hooks.arrivals_ < kThreads && std::chrono::steady_clock::now() < limit) {
        }
        return hook ? hook(display, codes) : 0;
    }

    CloseHook take(Display* display, int extension) {
        const std::lock_guard lock(mutex_);
        for (auto each = held_.begin(); each != held_.end(); ++each) {
            if (each->display == display && each->extension == extension) {
                const CloseHook hook = each->hook;
                held_.erase(each);
                return hook;
            }
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::vector<Held> held_;
    int count_ = 0;
    std::atomic<int> arrivals_ = 0;
};

/// Across every screen of a wall of four.
constexpr Rect kPlaces[kThreads] = {{100, 0, 700, 8}, {100, 40, 700, 8}};

class CloseRace : public ServerTest, public testing::WithParamInterface<std::tuple<Road, bool>> {
protected:
    void SetUp() override {
        if (road().xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road().xinerama);
        if (road().screens == 0) {
            connectToHeadless();
            displayName_ = headless.displayName();
        } else {
            connect({.screens = road().screens, .keepLog = false});
            displayName_ = server().displayName();
        }
        if (std::get<1>(GetParam())) {
            EXPECT_TRUE(glXInitThreadsQOR());
        }
    }

    static const Road& road() { return std::get<0>(GetParam()); }

    /// Each thread draws with a context of its own on a display of its own, releases it, and
    /// closes the display at the moment that the other does.
    void closeTogether() {
        HeldHooks::instance().expectMeeting();
        std::latch drawn{kThreads};
        std::vector<std::jthread> threads;
        threads.reserve(kThreads);
        for (const Rect& place : kPlaces) {
            threads.emplace_back([&, place] {
                XOwned<Display> own = openDisplay(displayName_);
                {
                    const GlWindow gl(own.get(), place);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glFinish();
                    EXPECT_TRUE(glXMakeCurrent(own.get(), None, nullptr));
                }
                drawn.arrive_and_wait();
                own.reset();
            });
        }
    }

    std::string displayName_;

private:
    std::optional<ScopedEnv> xinerama_;
};

TEST_P(CloseRace, LeavesNoDisplayToTheExtensionUtilities) {
    for (int round = 0; round < kRounds; ++round) closeTogether();
    EXPECT_EQ(HeldHooks::instance().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(, CloseRace,
                         testing::Combine(testing::ValuesIn(kRoads), testing::Values(false, true)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    (std::get<1>(instance.param) ? "AfterInitThreads" : "");
                         });

}  // namespace
}  // namespace qor::test

extern "C" [[gnu::visibility("default")]] qor::test::CloseHook XESetCloseDisplay(
    Display* display, int extension, qor::test::CloseHook hook) {
    using Real = qor::test::CloseHook (*)(Display*, int, qor::test::CloseHook);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XESetCloseDisplay"));
    return real(display, extension,
                qor::test::HeldHooks::instance().hold(display, extension, hook));
}
