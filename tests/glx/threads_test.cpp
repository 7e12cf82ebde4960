// Threads, with and without multi-threaded mode.

#include "glx_fixture.h"

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <latch>
#include <list>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/first_run.h"
#include "support/scoped_env.h"
#include "threads/thread.h"

namespace qor::test {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr Rect kSecondWindow{40, 0, 32, 32};

void inAnotherThread(const std::function<void()>& action) { std::thread(action).join(); }

/// A thread that does `first` at once, and `last` when the object goes.
class WaitingThread {
public:
    explicit WaitingThread(
        const std::function<void()>& first, const std::function<void()>& last = [] {})
        : thread_([this, first, last] {
              first();
              started_.count_down();
              mayGoOn_.get_future().wait();
              last();
          }) {
        started_.wait();
    }
    ~WaitingThread() { mayGoOn_.set_value(); }

private:
    std::latch started_{1};
    std::promise<void> mayGoOn_;
    std::jthread thread_;
};

class Threads : public GlxTest {
protected:
    void SetUp() override { connectToHeadless(); }

    void release() { EXPECT_TRUE(glXMakeCurrent(display, None, nullptr)); }

    /// What glXMakeCurrent prints as it fails.
    std::string refusalOf(const GlWindow& gl) {
        return stderrOf([&] { EXPECT_FALSE(glXMakeCurrent(display, gl.window, gl.context)); });
    }

    static void expectToDraw(const GlWindow& gl, Rgb color) {
        clearTo(color);
        EXPECT_EQ(gl.present().at(0, 0), color);
    }
};

TEST_F(Threads, ManyCanStartUpDrawAndCloseAtOnce) {
    constexpr int kThreads = 6;
    const ScopedEnv multiThreaded("QOR_OGL_IS_MT", "");
    std::barrier together(kThreads);
    std::list<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const XOwned<Display> own = i % 2 ? openDisplay(headless.displayName()) : nullptr;
            together.arrive_and_wait();
            const GlWindow gl(own ? own.get() : display, {40 * i, 0, 32, 32});
            EXPECT_TRUE(glXQueryExtensionsString(gl.display, 0));
            together.arrive_and_wait();
            EXPECT_EQ(glXGetCurrentContext(), gl.context);
            expectToDraw(gl, {static_cast<uint8_t>(40 * i), 0, 255});
        });
    }
}

TEST_F(Threads, SomeCanCallInsideXLockDisplayWhileOthersDoNot) {
    glXInitThreadsQOR();
    const XOwned<Display> second = openDisplay(headless.displayName());
    const auto useAndLeaveCurrent = [&](Display* dpy, const Rect& place) {
        GlWindow gl(dpy, place);
        GLXFBConfig config = glXGetFBConfigFromVisualSGIX(dpy, gl.visual.get());
        const Window spare = createWindow(dpy, {0, 40, 1, 1}, gl.visual.get());
        glXDestroyWindow(dpy, glXCreateWindow(dpy, config, spare, nullptr));
        glXCreateGLXPixmap(dpy, gl.visual.get(), XCreatePixmap(dpy, spare, 1, 1, gl.visual->depth));
        expectToDraw(gl, kGreen);
        glXDestroyContext(dpy, std::exchange(gl.context, nullptr));
    };

    std::list<std::jthread> threads;
    for (int i = 0; i < 12; ++i) {
        threads.emplace_back([&, i] {
            const Rect place{40 * i, 0, 32, 32};
            const bool locks = i % 2;
            if (!locks) useAndLeaveCurrent(second.get(), place);
            if (locks) XLockDisplay(display);
            useAndLeaveCurrent(display, place);
            if (locks) XUnlockDisplay(display);
        });
    }
}

/// The questions that size an object go out with the query, and their answers come back to the
/// thread that asked, also while other threads wait on the same display for theirs.
TEST_F(Threads, WholeObjectQueriesOnOneDisplayKeepTheirAnswersApart) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    glXInitThreadsQOR();
    std::barrier together(kThreads);
    std::list<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const GlWindow gl(display, {40 * i, 0, 32, 32});
            // Each thread's level is as wide as its number makes it, and of a value of its own.
            const auto texel = static_cast<GLubyte>(1 + i);
            const std::vector<GLubyte> level(std::size_t{4} * (1 + i) * 2, texel);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1 + i, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.data());
            // A called list leaves the client in doubt about the primitive, and so each query also
            // asks whether the server is inside one.
            const GLuint list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            glEndList();
            together.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                std::vector<GLubyte> image(level.size() + 64, 0);
                glCallList(list);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
                image.resize(level.size() + 1);
                ASSERT_EQ(image.back(), 0) << "written past the level";
                image.pop_back();
                ASSERT_EQ(image, level);
            }
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        });
    }
}

TEST_F(Threads, WithoutTheModeOneContextPassesFromThreadToThread) {
    const GlWindow gl(display, kSmallWindow);
    inAnotherThread([&] { expectToDraw(gl, kRed); });
    release();
    inAnotherThread([&] {
        gl.makeCurrent();
        expectToDraw(gl, kGreen);
        release();
    });
    gl.makeCurrent();

    // Taking it without a release fails once, and leaves it free.
    inAnotherThread([&] {
        EXPECT_THAT(refusalOf(gl), AllOf(StartsWith("App Error"), HasSubstr("line: 155")));
        EXPECT_EQ(glXGetCurrentContext(), nullptr);
        gl.makeCurrent();
        expectToDraw(gl, kBlue);
    });
}

TEST_F(Threads, AContextThatIsCurrentAtTheSwitchStaysWithItsThread) {
    const GlWindow gl(display, kSmallWindow);
    clearTo(kRed);
    inAnotherThread([&] {
        EXPECT_TRUE(glXInitThreadsQOR());
        EXPECT_EQ(glXGetCurrentContext(), nullptr);
        expectToDraw(GlWindow(display, kSecondWindow), kGreen);
    });
    EXPECT_EQ(glXGetCurrentContext(), gl.context);
    EXPECT_EQ(gl.present().at(0, 0), kRed);
    release();
    gl.makeCurrent();
}

TEST_F(Threads, IfThatThreadHasEndedItGoesToTheCaller) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    const GlWindow gl(display, kSmallWindow);
    release();
    inAnotherThread([&] { gl.makeCurrent(); });
    glXInitThreadsQOR();
    EXPECT_EQ(glXGetCurrentContext(), gl.context);
    expectToDraw(gl, kRed);
}

TEST_F(Threads, OneThatReachesForAnothersContextLosesOnlyItsOwn) {
    glXInitThreadsQOR();
    const GlWindow theirs(display, kSecondWindow);
    const GlWindow mine(display, kSmallWindow);
    {
        const WaitingThread other([&] { theirs.makeCurrent(); },
                                  [&] { expectToDraw(theirs, kGreen); });
        EXPECT_THAT(refusalOf(theirs), AllOf(StartsWith("App Error"), HasSubstr("line: 143")));
        EXPECT_EQ(glXGetCurrentContext(), nullptr);
        EXPECT_EQ(glGenLists(1), 0U);
    }
    mine.makeCurrent();
    expectToDraw(mine, kRed);
}

TEST_F(Threads, OneThatEndsReleasesItsContext) {
    glXInitThreadsQOR();
    const GlWindow gl(display, kSmallWindow);
    release();
    inAnotherThread([&] {
        gl.makeCurrent();
        clearTo(kGreen);
    });
    inAnotherThread([&] { EXPECT_EQ(glXGetCurrentContext(), nullptr); });
    gl.makeCurrent();
    EXPECT_EQ(gl.present().at(0, 0), kGreen);

    // The server's complaint about the missing window must not reach the program.
    inAnotherThread([&] {
        GlWindow own(display, kSecondWindow);
        clearTo(kRed);
        glXDestroyContext(display, std::exchange(own.context, nullptr));
        XDestroyWindow(display, own.window);
    });
    expectToDraw(gl, kBlue);
}

TEST_F(Threads, AContextOutlivesItsDestructionAndItsDisplayInAnotherThread) {
    glXInitThreadsQOR();
    GlWindow gl(display, kSmallWindow);
    release();
    const WaitingThread other([&] { gl.makeCurrent(); },
                              [] {
                                  clearTo(kRed);
                                  glFinish();
                                  EXPECT_EQ(glXGetCurrentDisplay(), nullptr);
                                  EXPECT_TRUE(glXMakeCurrent(nullptr, None, nullptr));
                                  EXPECT_EQ(glXGetCurrentContext(), nullptr);
                              });
    glXDestroyContext(display, std::exchange(gl.context, nullptr));
    disconnect();
}

/// While a thread waits for the server to bind a context, it holds no lock, and the context counts
/// as current in it: another thread is refused the context, and its destruction waits for the
/// thread to let go of it. Neither call can be held inside the other, so the test makes many
/// rounds, and requires the calls to have met in some.
TEST_F(Threads, AContextOnItsWayToAThreadIsNeitherTakenNorFreedByAnother) {
    constexpr int kRounds = 200;
    constexpr int kFewest = 3;
    glXInitThreadsQOR();
    int firstError = 0;
    ASSERT_TRUE(glXQueryExtension(display, &firstError, nullptr));
    const int badContext = firstError;
    const GlWindow ours(display, kSmallWindow);
    const GlWindow theirs(display, kSecondWindow);
    release();

    using Clock = std::chrono::steady_clock;
    struct Call {
        Clock::time_point start;
        Clock::time_point end;
        bool made = false;   ///< What the make-current returned.
        bool holds = false;  ///< The context is current in the calling thread afterwards.
        /// Whether `other` began before this call and ended after it.
        bool within(const Call& other) const { return other.start < start && end < other.end; }
    };
    GLXContext context = nullptr;
    Call ourCall;
    Call theirCall;
    const auto timed = [&](Call& call, const std::function<bool()>& action) {
        call.start = Clock::now();
        call.made = action();
        call.end = Clock::now();
        call.holds = glXGetCurrentContext() == context;
        EXPECT_EQ(call.made, call.holds);
    };
    const auto drawAndRelease = [&](Rgb color) {
        clearTo(color);
        EXPECT_EQ(readPixel(), color);
        release();
    };
    const auto destroys = [](int round) { return round % 2 == 1; };

    // Each round the two threads call at once, then whichever holds the context draws with it.
    std::barrier together(2);
    std::jthread other([&] {
        for (int round = 0; round < kRounds; ++round) {
            together.arrive_and_wait();
            timed(theirCall, [&] {
                if (destroys(round)) {
                    glXDestroyContext(display, context);
                    return false;
                }
                return glXMakeCurrent(display, theirs.window, context) != False;
            });
            together.arrive_and_wait();
            if (theirCall.holds) drawAndRelease(kGreen);
            together.arrive_and_wait();
        }
    });
    int refusedWhileBound = 0;
    int destroyedWhileBound = 0;
    const auto playRound = [&](int round) {
        context = glXCreateContext(display, ours.visual.get(), nullptr, False);
        EXPECT_NE(context, nullptr);
        together.arrive_and_wait();
        timed(ourCall, [&] { return glXMakeCurrent(display, ours.window, context) != False; });
        together.arrive_and_wait();
        if (destroys(round)) {
            destroyedWhileBound += theirCall.within(ourCall);
        } else {
            EXPECT_NE(ourCall.holds, theirCall.holds) << "round " << round;
            const auto& [winner, loser] =
                ourCall.holds ? std::tie(ourCall, theirCall) : std::tie(theirCall, ourCall);
            refusedWhileBound += loser.within(winner);
        }
        if (ourCall.holds) drawAndRelease(kRed);
        together.arrive_and_wait();
        if (!destroys(round)) glXDestroyContext(display, context);
        // A make-current that reaches the server after the destruction fails there.
        const std::vector<int> complaints = errors.takeCodes(display);
        if (destroys(round) && !ourCall.holds) {
            EXPECT_THAT(complaints, AnyOf(IsEmpty(), ElementsAre(badContext)));
        } else {
            EXPECT_THAT(complaints, IsEmpty()) << "round " << round;
        }
    };
    // Only the make-currents print, so the sanitizers' reports of the destructions stay in sight.
    std::string refusals;
    for (int round = 0; round < kRounds; ++round) {
        if (destroys(round)) {
            playRound(round);
        } else {
            refusals += stderrOf([&] { playRound(round); });
        }
    }
    std::printf(
        "Of %d rounds, a make-current was refused during another's in %d, and a "
        "destruction came during one in %d\n",
        kRounds, refusedWhileBound, destroyedWhileBound);
    EXPECT_GE(refusedWhileBound, kFewest);
    EXPECT_GE(destroyedWhileBound, kFewest);
    // The thread that lost each race was told why.
    EXPECT_EQ(std::ranges::count(refusals, '\n'), kRounds / 2) << refusals;
    EXPECT_THAT(refusals, MatchesRegex("(App Error: [^\n]*line: 143\n)*"));
}

TEST_F(Threads, OneThatSharesABusyHashSlotIsTurnedAway) {
    glXInitThreadsQOR();
    const GlWindow spare(display, kSecondWindow);
    const GlWindow gl(display, kSmallWindow);

    // Slots are shared only once all are taken, so start threads until one lands in ours.
    std::list<WaitingThread> crowd;
    const thread_t ourSlot = thr_self() % kThreadSlotCount;
    bool landed = false;
    while (!landed && crowd.size() < size_t{3} * kThreadSlotCount) {
        crowd.emplace_back([&] {
            landed = thr_self() % kThreadSlotCount == ourSlot;
            if (!landed) return;
            EXPECT_THAT(refusalOf(spare), StartsWith("libGL: Thread hash table conflict!"));
            EXPECT_THAT(
                stderrOf([&] {
                    EXPECT_FALSE(glXCreateContext(display, gl.visual.get(), nullptr, False));
                    EXPECT_FALSE(glXMakeCurrent(display, None, nullptr));
                }),
                AllOf(HasSubstr("line: 300"), HasSubstr("line: 133")));
        });
    }
    EXPECT_TRUE(landed);
    crowd.clear();
    expectToDraw(gl, kGreen);
}

}  // namespace
}  // namespace qor::test
