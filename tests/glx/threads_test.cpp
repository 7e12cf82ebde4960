// Threads, with and without multi-threaded mode.

#include "glx_fixture.h"

#include <barrier>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <latch>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/first_run.h"
#include "support/scoped_env.h"
#include "support/thread_state.h"
#include "threads/thread.h"

namespace qor::test {
namespace {

using testing::AllOf;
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

// Of two threads that destroy one context at once, one does. The first is held as it sends the
// server's destruction, under XLockDisplay of the second, which destroys the context meanwhile; the
// first must then touch neither the freed record nor the server's context.
TEST_F(Threads, TwoThatDestroyOneContextAtOnceDestroyItOnce) {
    glXInitThreadsQOR();
    const GlWindow gl(display, kSmallWindow);
    GLXContext context = glXCreateContext(display, gl.visual.get(), nullptr, False);
    ASSERT_TRUE(context);
    ASSERT_FALSE(glXIsDirect(display, context));

    XLockDisplay(display);
    std::jthread destroying = startAndWaitUntilAsleep([&] { glXDestroyContext(display, context); });
    glXDestroyContext(display, context);
    XUnlockDisplay(display);
    destroying.join();
    EXPECT_THAT(errors.takeCodes(display), IsEmpty());
}

/// Holds the server for a connection of the test's own: until release(), it handles no other
/// client's requests, and so answers none.
class ServerHold {
public:
    explicit ServerHold(Display* own) : own_(own) {
        XGrabServer(own_);
        XSync(own_, False);
    }
    ~ServerHold() { release(); }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    void release() {
        if (!std::exchange(held_, false)) return;
        XUngrabServer(own_);
        XSync(own_, False);
    }

private:
    Display* own_;
    bool held_ = true;
};

/// What a test sees of two calls that must meet while the server is held: the make-currents that
/// have reached the stand-in, and whether the second call has ended.
class Meeting {
public:
    /// Counts each make-current as it arrives, and lets it through.
    static void watch(StandInServer& server, const std::shared_ptr<Meeting>& meeting) {
        server.onGlx(glx::kMakeCurrent, [meeting](const WireRequest&) {
            meeting->update([&] { ++meeting->arrivals_; });
            return Action::forward();
        });
    }

    void end() {
        update([&] { ended_ = true; });
    }

    /// Waits until `done(arrivals, ended)`. A call that waits for nothing ends at once, and one
    /// that asks the server has its request arrive, so only a call that hangs for another reason
    /// makes this give up, and return false.
    bool waitUntil(const std::function<bool(int arrivals, bool ended)>& done) {
        constexpr auto kLimit = std::chrono::seconds(60);
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLimit, [&] { return done(arrivals_, ended_); });
    }

private:
    void update(const std::function<void()>& change) {
        {
            const std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int arrivals_ = 0;
    bool ended_ = false;
};

/// While a thread waits for the server to bind a context, it holds no lock, and the context counts
/// as current in it: another thread is refused the context, and its destruction waits for the
/// thread to let go of it. The server is held from before the make-current until the other call
/// has ended, so the two always meet.
TEST_F(Threads, AContextOnItsWayToAThreadIsNeitherTakenNorFreedByAnother) {
    connectIndirect();  // The stand-in shows when the make-current has reached the server.
    glXInitThreadsQOR();
    const GlWindow ours(display, kSmallWindow);
    const GlWindow theirs(display, kSecondWindow);
    release();
    const XOwned<Display> own = openDisplay(headless.displayName());

    struct Call {
        bool made = false;   ///< What the make-current returned.
        bool holds = false;  ///< The context is current in the calling thread afterwards.
    };
    const auto playRound = [&](bool destroys) {
        GLXContext context = glXCreateContext(display, ours.visual.get(), nullptr, False);
        EXPECT_NE(context, nullptr);
        XSync(display, False);
        const auto meeting = std::make_shared<Meeting>();
        Meeting::watch(server(), meeting);

        Call ourCall;
        Call theirCall;
        const auto record = [&](Call& call, const std::function<bool()>& action) {
            call.made = action();
            call.holds = glXGetCurrentContext() == context;
            EXPECT_EQ(call.made, call.holds);
        };
        const auto drawAndRelease = [&](Rgb color) {
            clearTo(color);
            EXPECT_EQ(readPixel(), color);
            release();
        };
        std::latch ourCallEnded{1};
        std::latch mayDraw{1};
        {
            // Declared before the hold, so that they are joined only once the server goes on.
            std::jthread binder;
            std::jthread other;
            ServerHold hold(own.get());
            binder = std::jthread([&] {
                record(ourCall,
                       [&] { return glXMakeCurrent(display, ours.window, context) != False; });
                ourCallEnded.count_down();
                mayDraw.wait();
                if (ourCall.holds) drawAndRelease(kRed);
            });
            EXPECT_TRUE(meeting->waitUntil([](int arrivals, bool) { return arrivals == 1; }))
                << "the make-current never reached the server";
            other = std::jthread([&] {
                record(theirCall, [&] {
                    if (!destroys) return glXMakeCurrent(display, theirs.window, context) != False;
                    glXDestroyContext(display, context);
                    return false;
                });
                meeting->end();
                mayDraw.wait();
                if (theirCall.holds) drawAndRelease(kGreen);
            });
            bool ended = false;
            EXPECT_TRUE(meeting->waitUntil([&](int arrivals, bool hasEnded) {
                ended = hasEnded;
                return hasEnded || arrivals > 1;
            })) << "the other call hangs";
            EXPECT_TRUE(ended) << "the other call waited for the server too";
            // A check, not the meeting, which the hold makes sure of.
            EXPECT_FALSE(ourCallEnded.try_wait()) << "the make-current ended without the server";
            hold.release();
            ourCallEnded.wait();
            mayDraw.count_down();
        }
        EXPECT_TRUE(ourCall.holds);
        EXPECT_FALSE(theirCall.made);
        if (!destroys) glXDestroyContext(display, context);
        EXPECT_THAT(errors.takeCodes(display), IsEmpty());
    };
    // Only the make-current prints, so the sanitizers' reports of the destruction stay in sight.
    const std::string refusal = stderrOf([&] { playRound(false); });
    EXPECT_THAT(refusal, MatchesRegex("App Error: [^\n]*line: 143\n"));
    playRound(true);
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
