// A thread inside GLX beside a thread of the same display that earns X errors. Xlib locks the
// display for the program before it calls the error handler, so a GLX call that held that lock
// while it waited for its reply would never see it. Each test runs in a process of its own, and a
// stall ends it with the failure.

#include "glx_fixture.h"

#include "support/scoped_env.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 200;
/// The rounds take well under a second, and a sanitizer makes that several times longer.
constexpr auto kRoundsLimit = 60s;
/// IDs that belong to nobody.
constexpr XID kNoWindow = 0x0fffe000;
constexpr XID kNoDrawable = 0x0ffff000;

/// Where the GLX thread makes its contexts current.
struct Stand {
    const char* name;
    int screens;  ///< Of the stand-in server; 0 for the headless server and its indirect contexts.
    bool forceIndirect = false;
};

constexpr Stand kIndirect = {"Indirect", 0};
constexpr Stand kIndirectWall = {"IndirectWall", 4, true};
constexpr Stand kDirect = {"Direct", 1};
constexpr Stand kDirectWall = {"DirectWall", 4};

/// What the GLX thread does in each round.
enum class Work { BindAndRelease, CreateAndDestroy, BindToNewWindows, UseFont };

/// What the other thread's requests earn.
enum class Errors {
    /// An error of a request without a reply comes in while the thread waits for a later reply.
    BeforeTheReply,
    /// Only the request that the thread waits for has an error.
    InPlaceOfTheReply,
};

struct Case {
    Stand stand;
    Work work;
};

/// Round trips on `display` that earn errors of `kind`, until `stop`. Each counts in `loops`.
void earnErrors(Display* display, Errors kind, const std::atomic<bool>& stop,
                std::atomic<int>& loops) {
    for (; !stop; ++loops) {
        if (kind == Errors::BeforeTheReply) XMapWindow(display, kNoWindow);
        Window root = None;
        int x = 0;
        int y = 0;
        unsigned size = 0;
        XGetGeometry(display, kNoDrawable, &root, &x, &y, &size, &size, &size, &size);
    }
}

/// The number of failed GLX calls that `glxThread` counts, unless it hangs: then the process ends
/// with the failure, since the threads can be neither joined nor left.
int failuresOf(std::future<int>& glxThread) {
    if (glxThread.wait_for(kRoundsLimit) != std::future_status::ready) {
        std::fprintf(stderr, "The GLX thread hangs beside the thread that earns errors\n");
        ADD_FAILURE() << "the threads hang";
        std::_Exit(EXIT_FAILURE);
    }
    return glxThread.get();
}

void expectTheirErrors(const std::vector<int>& codes) {
    EXPECT_FALSE(codes.empty());
    EXPECT_TRUE(std::ranges::all_of(
        codes, [](int code) { return code == BadWindow || code == BadDrawable; }));
}

const Case kCases[] = {
    {kIndirect, Work::BindAndRelease},
    {kIndirect, Work::CreateAndDestroy},
    {kIndirect, Work::BindToNewWindows},
    {kIndirectWall, Work::BindAndRelease},
    {kIndirectWall, Work::CreateAndDestroy},
    {kDirect, Work::BindAndRelease},
    {kDirect, Work::BindToNewWindows},
    {kDirectWall, Work::BindToNewWindows},
    {kDirect, Work::UseFont},
};

class ErrorsBesideGlx : public GlxTest,
                        public testing::WithParamInterface<std::tuple<Case, Errors>> {
protected:
    void SetUp() override {
        XInitThreads();
        const Stand& on = stand();
        if (on.forceIndirect) forceIndirect_.emplace("QOR_OGL_FORCE_INDIRECT", "1");
        if (on.screens == 0) {
            connectToHeadless();
        } else {
            connect({.screens = on.screens, .keepLog = false});
        }
    }

    static const Stand& stand() { return std::get<0>(GetParam()).stand; }
    static Work work() { return std::get<0>(GetParam()).work; }
    static Errors errorKind() { return std::get<1>(GetParam()); }

    /// One round of the GLX thread's work; false if a call failed.
    bool doRound(const GlWindow& gl) {
        switch (work()) {
            case Work::BindAndRelease:
                return glXMakeCurrent(display, gl.window, gl.context) &&
                       glXMakeCurrent(display, None, nullptr);
            case Work::CreateAndDestroy: {
                GLXContext context = glXCreateContext(display, gl.visual.get(), nullptr, True);
                if (context) glXDestroyContext(display, context);
                // Neither asks for a reply, so without a round trip of its own the thread would
                // queue them faster than a server that builds each context can take them, and the
                // other thread's replies would wait behind them all.
                XSync(display, False);
                return context != nullptr;
            }
            case Work::BindToNewWindows: {
                // The window of the round before goes, so that the library's records stay few.
                const Window window = createWindow(display, kSmallWindow, gl.visual.get());
                const bool made = glXMakeCurrent(display, window, gl.context);
                if (lastWindow_ != None) XDestroyWindow(display, lastWindow_);
                lastWindow_ = window;
                return made;
            }
            case Work::UseFont: {
                // A direct make-current onto a known window waits for nothing, so only the glyph
                // series can stall.
                constexpr int kListBase = 1000;
                if (font_ == None) font_ = XLoadFont(display, "fixed");
                if (!glXMakeCurrent(display, gl.window, gl.context)) return false;
                glXUseXFont(font_, 'A', 3, kListBase);
                return glGetError() == GL_NO_ERROR && glIsList(kListBase + 2);
            }
        }
        return false;
    }

private:
    std::optional<ScopedEnv> forceIndirect_;
    Window lastWindow_ = None;
    Font font_ = None;
};

TEST_P(ErrorsBesideGlx, StallNeither) {
    const GlWindow gl(display, kSmallWindow);
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    std::atomic<bool> stop = false;
    std::atomic<int> loops = 0;
    std::jthread other([&] { earnErrors(display, errorKind(), stop, loops); });
    std::future<int> failures = std::async(std::launch::async, [&] {
        // However the threads are scheduled, the rounds and the errors overlap.
        while (loops == 0) std::this_thread::yield();
        int failed = 0;
        for (int round = 0; round < kRounds || loops < kRounds; ++round) failed += !doRound(gl);
        glXMakeCurrent(display, None, nullptr);
        return failed;
    });
    const int failed = failuresOf(failures);
    stop = true;
    other.join();
    EXPECT_EQ(failed, 0);
    expectTheirErrors(errors.takeCodes(display));
}

/// The first GLX calls on a display set it up and fetch the server's strings, which it keeps. So
/// each round opens a display of its own, on which the other thread earns its errors.
class FirstCallsBesideErrors : public GlxTest, public testing::WithParamInterface<Errors> {
protected:
    void SetUp() override {
        XInitThreads();
        connectToHeadless();
    }
};

TEST_P(FirstCallsBesideErrors, StallNeither) {
    constexpr int kDisplays = 30;
    std::future<int> failures = std::async(std::launch::async, [&] {
        int failed = 0;
        for (int round = 0; round < kDisplays; ++round) {
            const XOwned<Display> fresh = openDisplay(headless.displayName());
            const int screen = DefaultScreen(fresh.get());
            std::atomic<bool> stop = false;
            std::atomic<int> loops = 0;
            std::jthread other([&] { earnErrors(fresh.get(), GetParam(), stop, loops); });
            while (loops == 0) std::this_thread::yield();
            int major = 0;
            int minor = 0;
            failed += !glXQueryVersion(fresh.get(), &major, &minor);  // The set-up alone.
            failed += glXQueryExtensionsString(fresh.get(), screen) == nullptr;
            failed += glXQueryServerString(fresh.get(), screen, GLX_VENDOR) == nullptr;
            stop = true;
            other.join();
            expectTheirErrors(errors.takeCodes(fresh.get()));
        }
        return failed;
    });
    EXPECT_EQ(failuresOf(failures), 0);
}

INSTANTIATE_TEST_SUITE_P(, FirstCallsBesideErrors,
                         testing::Values(Errors::BeforeTheReply, Errors::InPlaceOfTheReply),
                         [](const auto& instance) {
                             return instance.param == Errors::BeforeTheReply
                                        ? "ErrorsBeforeReplies"
                                        : "ErrorsInPlaceOfReplies";
                         });

std::string nameOf(Work work) {
    switch (work) {
        case Work::BindAndRelease: return "BindAndRelease";
        case Work::CreateAndDestroy: return "CreateAndDestroy";
        case Work::BindToNewWindows: return "BindToNewWindows";
        case Work::UseFont: return "UseFont";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(, ErrorsBesideGlx,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Errors::BeforeTheReply,
                                                          Errors::InPlaceOfTheReply)),
                         [](const auto& instance) {
                             const Case& shown = std::get<0>(instance.param);
                             const bool before =
                                 std::get<1>(instance.param) == Errors::BeforeTheReply;
                             return std::string(shown.stand.name) + nameOf(shown.work) +
                                    (before ? "ErrorsBeforeReplies" : "ErrorsInPlaceOfReplies");
                         });

}  // namespace
}  // namespace qor::test
