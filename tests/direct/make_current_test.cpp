// What the core module is told as contexts are bound, replaced, copied and destroyed.

#include "tracing/tracing_fixture.h"

#include <thread>

#include "support/standard_error.h"
#include "threads/thread.h"

namespace qor::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Property;
using testing::StartsWith;
using tracing::Population;

// Differs from the fixture's window in each number, so that the geometry told to the module can be
// attributed.
constexpr Rect kElsewhere{10, 100, 30, 20};

class DirectContexts : public TracingTest {
protected:
    void SetUp() override { start(); }

    GLXContext create(Bool direct) {
        GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, direct);
        // Drops the record of the creation, so that tests compare just what binding does.
        takeOperations();
        return context;
    }

    /// The number of the rendering context that gets a command now, or 0.
    static int receiver() {
        // Empties the record first, then sends one harmless command and sees which context the
        // module logged it for. When no direct context is current the module logs nothing, and the
        // answer is 0.
        takeCommands();
        glLoadIdentity();
        const std::vector<Call> calls = takeCommands();
        return calls.empty() ? 0 : calls.front().context;
    }

    // bindContext takes the new context and then the previous one, so a 0 in front means that
    // nothing follows `context`.
    static auto releaseOf(int context) { return isCall("bindContext", {0, context}); }
};

TEST_F(DirectContexts, TheNewOneIsBoundBeforeTheOldOneIsReleased) {
    GLXContext second = create(True);
    const Window other = createWindow(display, kElsewhere, gl->visual.get());

    ASSERT_TRUE(glXMakeContextCurrent(display, gl->window, other, second));

    std::vector<Call> calls = tracing::takeCalls();
    // How often drawables are checked for having vanished is not the subject here, so those calls
    // are left out of the comparison.
    std::erase_if(calls, [](const Call& call) { return call.name == "isDrawableGone"; });
    // Context 2 is completely bound, with 1 named as its predecessor, before anything of 1 is let
    // go. A failure on the way can thus still leave 1 in place. The flush comes first, while 1 is
    // still current, and the window that is new to the module gets its drawable before it is
    // bound.
    EXPECT_THAT(calls, ElementsAre(isCall("Flush"),
                                   isCall("createDrawable", {other, 0, 10, 100, 30, 20, true}),
                                   isCall("bindDrawables", {2, 1, gl->window, other, 0}),
                                   isCall("bindContext", {2, 1}),
                                   isCall("bindDrawables", {0, 1, None, None, 0}), releaseOf(1)));
    EXPECT_EQ(receiver(), 2);
    EXPECT_EQ(glXGetCurrentReadDrawable(), other);
    EXPECT_THAT(takeLog(), IsEmpty());
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, second);
}

TEST_F(DirectContexts, TheSameBindingAgainOnlyFlushesAndChecksTheDrawable) {
    EXPECT_TRUE(glXMakeCurrent(display, gl->window, gl->context));
    // No bindDrawables or bindContext: the module is not asked to bind again what is bound
    // already. The check cannot be dropped, since a window that has vanished must make the same
    // call fail, as the next step shows.
    EXPECT_THAT(tracing::takeCalls(),
                ElementsAre(isCall("Flush"), isCall("isDrawableGone", {gl->window, 0})));

    tracing::setGone(gl->window);
    EXPECT_FALSE(glXMakeCurrent(display, gl->window, gl->context));
}

TEST_F(DirectContexts, TakeTurnsWithAnIndirectOne) {
    GLXContext indirect = create(False);
    ASSERT_TRUE(glXMakeCurrent(display, gl->window, indirect));
    // For the module the change to an indirect context is a plain release of context 1.
    EXPECT_THAT(takeOperations(), ElementsAre(isNamed("bindDrawables"), releaseOf(1)));
    EXPECT_EQ(receiver(), 0);

    // The swap is the server's although the window has a record, and so are queued commands.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl->present().at(5, 5), kRed);
    EXPECT_THAT(takeOperations(), IsEmpty());
    takeLog();
    // Stays in the client's buffer until something sends it. The rebinding has to send it before
    // its own request, or the command would miss the indirect context it was meant for.
    glLoadIdentity();
    gl->makeCurrent();
    EXPECT_THAT(takeLog(), ElementsAre(Property(&WireRequest::minorOpcode, glx::kRender),
                                       Property(&WireRequest::minorOpcode, glx::kMakeCurrent)));
    // The previous context is given as 0, because an indirect one has no number in the module.
    EXPECT_THAT(takeOperations(), ElementsAre(isCall("bindDrawables", {1, 0, gl->window, None, 0}),
                                              isCall("bindContext", {1, 0})));
    EXPECT_EQ(receiver(), 1);
    glXDestroyContext(display, indirect);
}

TEST_F(DirectContexts, ARefusedBindingIsUndoneAndTheOldOneStaysCurrent) {
    GLXContext second = create(True);
    const auto releaseDrawables = isCall("bindDrawables", {0, 2, None, None, 0});

    tracing::setFailing("bindContext");
    EXPECT_FALSE(glXMakeCurrent(display, gl->window, second));
    // The drawables were bound before bindContext refused, so both steps are undone for context 2,
    // again drawables first.
    EXPECT_THAT(takeOperations(), ElementsAre(isNamed("bindDrawables"), isNamed("bindContext"),
                                              releaseDrawables, releaseOf(2)));
    tracing::setFailing("bindDrawables");
    EXPECT_FALSE(glXMakeCurrent(display, gl->window, second));
    // Here the first step refuses. bindContext was never reached, so the drawables alone are
    // released.
    EXPECT_THAT(takeOperations(), ElementsAre(isNamed("bindDrawables"), releaseDrawables));

    EXPECT_EQ(glXGetCurrentContext(), gl->context);
    EXPECT_EQ(receiver(), 1);
    tracing::clearHooks();
    glXDestroyContext(display, second);
}

TEST_F(DirectContexts, AnotherThreadThatReachesForTheCurrentOneOnlyDropsIt) {
    // The context is current in the main thread at this point. The attempt must fail, and it
    // leaves this thread with no context at all.
    std::thread([this] {
        const std::string message =
            stderrOf([&] { EXPECT_FALSE(glXMakeCurrent(display, gl->window, gl->context)); });
        EXPECT_THAT(message, AllOf(StartsWith("App Error"), HasSubstr("line: 792")));
        EXPECT_EQ(glXGetCurrentContext(), nullptr);
    }).join();

    // The thread that made it current may still be drawing with it, so the module hears nothing.
    EXPECT_THAT(tracing::takeCalls(), IsEmpty());
    // The main thread has lost the context as well, although the module was told nothing, and has
    // to bind it again before its commands arrive.
    EXPECT_EQ(receiver(), 0);
    gl->makeCurrent();
    EXPECT_EQ(receiver(), 1);
}

TEST_F(DirectContexts, OneThatLostItsDrawableInAFailedRebindingSwapsNothing) {
    const Window other = createWindow(display, kElsewhere, gl->visual.get());
    tracing::setFailing("bindDrawables");
    // The context stays the same and just its window should change. When that fails the context is
    // left without a drawable, so the swap below has nothing to act on.
    ASSERT_FALSE(glXMakeCurrent(display, other, gl->context));
    tracing::clearHooks();
    takeOperations();

    glXSwapBuffers(display, gl->window);
    EXPECT_THAT(takeOperations(), IsEmpty());
    gl->makeCurrent();
    // Context 1 is both the new and the previous one here. It must really be bound again, and not
    // be taken for a repeat of a binding that is still in force.
    EXPECT_THAT(takeOperations(), Contains(isCall("bindDrawables", {1, 1, gl->window, None, 0})));
}

TEST_F(DirectContexts, OneDestroyedWhileCurrentWorksUntilItIsReplaced) {
    // The replacement takes a different path for a direct and an indirect successor, and both have
    // to finish the postponed destruction.
    for (const Bool successorIsDirect : {True, False}) {
        GLXContext doomed = create(True);
        GLXContext successor = create(successorIsDirect);
        ASSERT_TRUE(glXMakeCurrent(display, gl->window, doomed));
        const int number = receiver();

        // Destroys nothing yet: the module hears nothing and commands still arrive. The handle,
        // however, can no longer be bound, not even to the window it already has.
        glXDestroyContext(display, doomed);
        EXPECT_FALSE(glXMakeCurrent(display, gl->window, doomed));
        EXPECT_THAT(takeOperations(), IsEmpty());
        EXPECT_EQ(receiver(), number);

        ASSERT_TRUE(glXMakeCurrent(display, gl->window, successor));
        // The doomed context goes last, after its successor has taken over.
        EXPECT_THAT(takeOperations().back(), isCall("destroyContext", {number}));
        // The successor is current too, so its end is also put off, until the next round or the
        // makeCurrent after the loop replaces it.
        glXDestroyContext(display, successor);
    }
    gl->makeCurrent();
    EXPECT_EQ(tracing::population().contexts, 1);
}

TEST_F(DirectContexts, AreCopiedByTheModuleUnlessTheDestinationIsCurrent) {
    GLXContext second = create(True);
    // The destination is the current context, so this copy must come to nothing. The next one goes
    // the other way and is the one call expected: source 1, destination 2 and the mask.
    glXCopyContext(display, second, gl->context, GL_FOG_BIT);
    glXCopyContext(display, gl->context, second, GL_LIGHTING_BIT);

    EXPECT_THAT(takeOperations(), ElementsAre(isCall("copyContext", {1, 2, GL_LIGHTING_BIT})));
    EXPECT_THAT(takeLog(), IsEmpty());
    glXDestroyContext(display, second);
}

TEST_F(DirectContexts, WaitGLFinishesAndWaitXMakesARoundTrip) {
    glXWaitGL();
    // Waiting for X takes a reply from the server, so this is sent as a vendor request with reply,
    // whereas glXWaitGL is just a Finish in the module.
    glXWaitX();

    EXPECT_THAT(takeCommands(), ElementsAre(isCall("Finish", {0})));
    EXPECT_THAT(server().takeLog(),
                ElementsAre(glxRequest(glx::kVendorPrivateWithReply,
                                       WireBytes().u32(glx::kDirectWaitX, 0, 0))));
}

TEST_F(DirectContexts, ClosingTheDisplayEndsEverythingInTheModuleScreenLast) {
    GLXContext idle = create(True);
    // Taken out of gl because the test destroys the context itself, after the display has been
    // closed.
    GLXContext current = std::exchange(gl->context, nullptr);
    Display* closed = display;

    disconnect();

    // The current context is released first, then both contexts are destroyed, then the drawable,
    // and finally the screen that they depend on.
    EXPECT_THAT(takeOperations(),
                ElementsAre(isNamed("bindDrawables"), releaseOf(1), isNamed("destroyContext"),
                            isNamed("destroyContext"), isCall("destroyDrawable", {gl->window}),
                            isCall("destroyScreen")));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(receiver(), 0);
    glXDestroyContext(closed, idle);
    glXDestroyContext(closed, current);
    // The two calls above may not destroy anything twice; the module's counts must come out at
    // exactly zero.
    EXPECT_EQ(tracing::population(), Population{});
}

/// In both modes, since the displays are locked only with the thread hash.
class DirectContextsOfTwoDisplays : public DirectContexts,
                                    public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            // Both calls come before start() opens the display, so that it is threaded from the
            // beginning.
            XInitThreads();
            glXInitThreadsQOR();
        }
        start();
    }

    // The slot the module is told for the calling thread. With 8 slots, for example, thread 10
    // would use slot 2. Without threads it is 0.
    static Value hashSlot() { return GetParam() ? thr_self() % kThreadSlotCount : 0; }
};

TEST_P(DirectContextsOfTwoDisplays, TheOldOneIsReleasedOnlyOnceTheNewOneIsBound) {
    const XOwned<Display> other = openDisplay(DisplayString(display));
    // Makes context 2 current on the second display, so binding gl->context has to cross from one
    // display to the other.
    const GlWindow there(other.get(), kElsewhere);
    takeOperations();

    // Whichever step refuses, context 2 must not be released meanwhile, and context, display and
    // commands must all still be those of the second display.
    for (const char* refusing : {"bindDrawables", "bindContext"}) {
        SCOPED_TRACE(refusing);
        tracing::setFailing(refusing);
        EXPECT_FALSE(glXMakeCurrent(display, gl->window, gl->context));
        tracing::clearHooks();
        EXPECT_THAT(takeOperations(), Not(Contains(releaseOf(2))));
        EXPECT_EQ(glXGetCurrentContext(), there.context);
        EXPECT_EQ(glXGetCurrentDisplay(), other.get());
        EXPECT_EQ(receiver(), 2);
    }

    ASSERT_TRUE(glXMakeCurrent(display, gl->window, gl->context));
    // The thread's slot goes with the binding alone; the release of the old drawables passes 0 in
    // both modes.
    EXPECT_THAT(takeOperations(),
                ElementsAre(isCall("bindDrawables", {1, 2, gl->window, None, hashSlot()}),
                            isCall("bindContext", {1, 2}),
                            isCall("bindDrawables", {0, 2, None, None, 0}), releaseOf(2)));
    EXPECT_EQ(receiver(), 1);
    EXPECT_EQ(glXGetCurrentDisplay(), display);
}

// Nothing here turns threads off again, so the single-threaded case has to run first when both
// share a process.
INSTANTIATE_TEST_SUITE_P(, DirectContextsOfTwoDisplays, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& threaded) {
                             return threaded.param ? "MultiThreaded" : "SingleThreaded";
                         });

}  // namespace
}  // namespace qor::test
