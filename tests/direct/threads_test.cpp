// Direct contexts and their drawable records among several threads.

#include "tracing/tracing_fixture.h"

#include <latch>
#include <list>
#include <map>
#include <set>
#include <thread>

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using testing::SizeIs;

class DirectThreads : public TracingTest {
protected:
    void SetUp() override {
        // Xlib wants this before its other calls, so both switches to threads precede start().
        XInitThreads();
        glXInitThreadsQOR();
        start();
    }

    Window newWindow() { return createWindow(display, {10, 100, 30, 20}, gl->visual.get()); }

    /// Runs `meanwhile` while another thread has a context of its own current. That thread then
    /// runs `afterwards` and ends.
    void whileBoundElsewhere(Window draw, Window read, auto meanwhile, auto afterwards) {
        std::latch bound(1);
        std::latch done(1);
        // The display is read here, in the calling thread, and the new thread keeps its own copy
        // of the pointer. The jthread joins when this function returns, so `afterwards` has
        // finished by the time the caller checks its results.
        std::jthread other([&, dpy = display] {
            GLXContext context = glXCreateContext(dpy, gl->visual.get(), nullptr, True);
            EXPECT_TRUE(glXMakeContextCurrent(dpy, draw, read, context));
            // A context destroyed while current lives on until its thread releases it, so
            // `afterwards` needs no clean-up of its own.
            glXDestroyContext(dpy, context);
            bound.count_down();
            done.wait();
            afterwards();
        });
        bound.wait();
        // Drops what the other thread's binding recorded, so that `meanwhile` sees only its own
        // operations.
        takeOperations();
        meanwhile();
        done.count_down();
    }
};

TEST_F(DirectThreads, EachThreadsCommandsAndSwapsReachItsOwnContext) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    {
        // The list's destructor joins every thread at the end of this block, before the recorded
        // calls are read.
        std::list<std::jthread> threads;
        for (int index = 0; index < kThreads; ++index) {
            // The window is made in the main thread as the capture is initialised. Each thread
            // draws to its own window, but all read from the one that the fixture made.
            threads.emplace_back([this, index, window = newWindow()] {
                for (int round = 0; round < kRounds; ++round) {
                    GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, True);
                    EXPECT_TRUE(glXMakeContextCurrent(display, window, gl->window, context));
                    // The commands below still reach this context, which lasts until the next
                    // round replaces it or the thread ends.
                    glXDestroyContext(display, context);
                    glIndexi(index);
                    glXSwapBuffers(display, window);
                }
            });
        }
    }

    std::map<int, std::set<std::thread::id>> users;
    for (const Call& call : tracing::takeCalls()) {
        if (call.name == "Indexi" || call.name == "swapBuffers") {
            users[call.context].insert(call.thread);
        }
    }
    // 4 threads of 25 rounds give 100 contexts, each used by exactly one thread.
    EXPECT_THAT(users, SizeIs(kThreads * kRounds));
    for (const auto& [context, threads] : users) EXPECT_THAT(threads, SizeIs(1));
    // Only the fixture's context is left, so each thread's last one went too, though no thread
    // released it explicitly.
    EXPECT_EQ(tracing::population().contexts, 1);
}

TEST_F(DirectThreads, ASweepLeavesAnotherThreadsRecordAloneUntilItIsReleased) {
    const Window theirs = newWindow();
    const auto destruction = isCall("destroyDrawable", {theirs});
    whileBoundElsewhere(
        theirs, None,
        [&] {
            tracing::setGone(theirs);
            EXPECT_TRUE(glXMakeCurrent(display, newWindow(), gl->context));
            // No call may name the window at all, not even one that merely asks about it.
            EXPECT_THAT(tracing::takeCalls(),
                        Not(Contains(testing::Field(&Call::args, Contains(theirs)))));
        },
        [&] { EXPECT_TRUE(glXMakeCurrent(display, None, nullptr)); });

    // The other thread has let go by now, so the record must be gone after this make-current at
    // the latest.
    gl->makeCurrent();
    EXPECT_THAT(takeOperations(), Contains(destruction));
}

TEST_F(DirectThreads, AVanishedDrawableOfTwoThreadsLastsUntilBothHaveLeftIt) {
    const auto destruction = isCall("destroyDrawable", {gl->window});
    // The other thread only reads from the shared window, and that alone must keep its record
    // alive.
    whileBoundElsewhere(
        newWindow(), gl->window,
        [&] {
            tracing::setGone(gl->window);
            EXPECT_TRUE(glXMakeCurrent(display, newWindow(), gl->context));
            EXPECT_THAT(takeOperations(), Not(Contains(destruction)));
        },
        [&] { EXPECT_TRUE(glXMakeCurrent(display, None, nullptr)); });

    // The main thread makes nothing current after the other's release, so that release must itself
    // destroy the record, and only once.
    EXPECT_THAT(takeOperations(), Contains(destruction).Times(1));
}

TEST_F(DirectThreads, AContextWhoseDisplayAnotherThreadClosedIgnoresCommands) {
    whileBoundElsewhere(
        newWindow(), None,
        [&] {
            gl->makeCurrent();
            glXDestroyContext(display, std::exchange(gl->context, nullptr));
            disconnect();
            EXPECT_EQ(tracing::population(), tracing::Population{});
            // Empties the record, so that whatever is found at the end can only come from the
            // other thread's glFlush.
            tracing::takeCalls();
        },
        [] { glFlush(); });

    EXPECT_THAT(tracing::takeCalls(), ElementsAre());
}

}  // namespace
}  // namespace qor::test
