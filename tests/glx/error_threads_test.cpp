// A thread inside GLX beside a thread of the same display that earns X errors. Xlib locks the
// display for the program before it calls the error handler, so a GLX call that held that lock
// while it waited for its reply would never see it. Each test runs in a process of its own, and a
// stall ends it with the failure.

#include "error_threads.h"

#include <X11/Xproto.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace qor::test {
namespace {

constexpr int kRounds = 200;

/// What the GLX thread does in each round.
enum class Work { BindAndRelease, CreateAndDestroy, BindToNewWindows, UseFont };

struct Case {
    Stand stand;
    Work work;
};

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

class ErrorsBesideGlx : public ErrorThreadTest,
                        public testing::WithParamInterface<std::tuple<Case, Errors>> {
protected:
    void SetUp() override { connectTo(stand()); }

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

/// A change that sends one request while it holds the display: the creation of an indirect
/// context, or of a GLX pixmap.
enum class Change { CreateContext, CreatePixmap };

/// Xlib makes a round trip of its own as it locks a display whose requests have run far ahead of
/// its replies, under XLockDisplay too. Here the request of a change brings the display to that
/// point under the change's lock, while the other thread waits for the reply that follows its
/// error. A connection of the test's own holds the server until the round trip is on its way, so
/// the error comes while the GLX thread waits, and Xlib reports it under the display's lock: a wait
/// under that lock would never end. The stand-in shows when each request goes out, so the roads
/// are those of a stand-in; the contexts are indirect on each.
class XlibsOwnRoundTrip : public ErrorThreadTest,
                          public testing::WithParamInterface<std::tuple<Stand, Change>> {
protected:
    void SetUp() override { connectTo(std::get<0>(GetParam())); }

    static Change change() { return std::get<1>(GetParam()); }

    /// True from the moment that the stand-in sees a request of `majorOpcode`.
    std::shared_ptr<std::atomic<bool>> watchFor(int majorOpcode) {
        auto seen = std::make_shared<std::atomic<bool>>(false);
        server().onMajor(majorOpcode, [seen](const WireRequest&) {
            *seen = true;
            seen->notify_all();
            return Action::forward();
        });
        return seen;
    }
};

TEST_P(XlibsOwnRoundTrip, WaitsWithNoLockHeld) {
    const GLXFBConfig config = usualConfig();
    const XOwned<XVisualInfo> visual = visualOf(config);
    const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), kSmallWindow.width,
                                        kSmallWindow.height, visual->depth);
    const unsigned long distance = xlibRoundTripDistance(display);
    const XOwned<Display> holder = openDisplay(headless.displayName());
    std::future<int> failures = std::async(std::launch::async, [&] {
        // The other thread's two requests come next, and then the change's one.
        pushFarAhead(display, distance, 2);
        XFlush(display);
        XGrabServer(holder.get());
        XSync(holder.get(), False);
        const auto asked = watchFor(X_GetGeometry);
        const auto roundTrip = watchFor(X_GetInputFocus);
        std::atomic<bool> stop = false;
        std::atomic<int> loops = 0;
        std::jthread other([&] { earnErrors(display, Errors::BeforeTheReply, stop, loops); });
        asked->wait(false);
        stop = true;  // after this one loop

        std::future<XID> made = std::async(std::launch::async, [&]() -> XID {
            if (change() == Change::CreatePixmap) {
                return glXCreatePixmap(display, config, pixmap, nullptr);
            }
            GLXContext context =
                glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, /*direct=*/False);
            if (!context) return None;
            glXDestroyContext(display, context);
            return True;
        });
        roundTrip->wait(false);
        XUngrabServer(holder.get());
        XSync(holder.get(), False);
        const XID id = made.get();
        other.join();
        if (change() == Change::CreatePixmap) glXDestroyPixmap(display, id);
        return id == None ? 1 : 0;
    });
    EXPECT_EQ(failuresOf(failures), 0);
    XFreePixmap(display, pixmap);
    expectTheirErrors(errors.takeCodes(display));
}

INSTANTIATE_TEST_SUITE_P(, XlibsOwnRoundTrip,
                         testing::Combine(testing::Values(kIndirectWall, kDirect, kDirectWall),
                                          testing::Values(Change::CreateContext,
                                                          Change::CreatePixmap)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    (std::get<1>(instance.param) == Change::CreateContext
                                         ? "CreateContext"
                                         : "CreatePixmap");
                         });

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
