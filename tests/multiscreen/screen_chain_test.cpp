// The glX calls on a context that is a chain of screen contexts.

#include "multiscreen/wall_fixture.h"

#include <barrier>
#include <map>
#include <set>
#include <thread>

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using tracing::population;
using tracing::takeCalls;

// The tests answer this request themselves; its reply holds a count, followed by the drawables.
constexpr uint32_t kScreenDrawablesRequest = 0x805;
const Screens kAllScreens = {0, 1, 2, 3};

class ScreenChain : public WallTest {
protected:
    GLXContext createContext(GLXContext share = nullptr) const {
        return glXCreateContext(display, gl->visual.get(), share, True);
    }
};

TEST_F(ScreenChain, IsLinkedSharesItsListsAndComesApartAgain) {
    start({.screens = 3});
    // The arguments expected of one screen's context. Contexts are numbered in the order of their
    // creation, and a share of 0 means none.
    const auto created = [](int screen, int share, bool byApplication) {
        return onScreen(screen,
                        isCall("createContext", {share, true, GLX_RGBA_TYPE, 3, byApplication}));
    };
    // The fixture's own context took the numbers 1 to 3, so this chain has 4 to 6. The later
    // screens share with 4, the first of the chain, and each is linked by naming itself, the first
    // and the one before it: {6, 4, 5}.
    GLXContext context = createContext();
    EXPECT_THAT(takeOperations(),
                ElementsAre(created(0, 0, false), created(1, 4, false),
                            isCall("linkScreenContext", {5, 4, 4}), created(2, 4, false),
                            isCall("linkScreenContext", {6, 4, 5})));
    glXDestroyContext(display, context);
    // Freed from the first screen on, with each later context unlinked just before it is
    // destroyed.
    EXPECT_THAT(takeOperations(),
                ElementsAre(isCall("destroyContext", {4}), isCall("unlinkScreenContext", {5, 5}),
                            isCall("destroyContext", {5}), isCall("unlinkScreenContext", {6, 6}),
                            isCall("destroyContext", {6})));

    // Sharing with another chain goes through that chain's first context, number 1, on every
    // screen, and the flag marks it as the application's wish.
    context = createContext(gl->context);
    EXPECT_THAT(takeOperations(), IsSupersetOf({isCall("prepareShare", {1}), created(0, 1, true),
                                                created(2, 1, true)}));
    glXDestroyContext(display, context);
    // The first context was prepared for sharing above, and that is not repeated for a second
    // partner.
    EXPECT_THAT(
        reach("prepareShare", [&] { glXDestroyContext(display, createContext(gl->context)); }),
        IsEmpty());
}

TEST_F(ScreenChain, HasAtMostSixteenScreens) {
    start({.screens = 16});
    EXPECT_EQ(screensThatDraw().size(), 16);
    // The window has to go before connect() replaces the display that it was made on.
    gl.reset();

    connect({.screens = 17});
    EXPECT_FALSE(glXQueryVersion(display, nullptr, nullptr));
}

TEST_F(ScreenChain, IsFreedWhenALaterScreenFails) {
    for (const char* operation : {"initScreen", "createContext"}) {
        SCOPED_TRACE(operation);
        connect({.screens = kScreenCount});
        // Removes the failure of the pass before, so that just one operation fails at a time.
        tracing::clearHooks();
        tracing::setFailing(operation, 2);
        int attributes[] = {GLX_RGBA, None};
        const XOwned<XVisualInfo> visual(glXChooseVisual(display, 0, attributes));
        EXPECT_EQ(glXCreateContext(display, visual.get(), nullptr, True), nullptr);
        // Screens 0 and 1 have their contexts already when screen 2 fails. Both must be destroyed,
        // with none attempted for the screen that failed.
        EXPECT_THAT(screensOf(takeCalls(), "destroyContext"), ElementsAre(0, 1));
        EXPECT_EQ(population().contexts, 0);
    }
}

TEST_F(ScreenChain, BindsEachScreenToItsOwnDrawableAndAsksForThemOnce) {
    startWall();
    glXMakeCurrent(display, None, nullptr);
    // Drops what the first binding caused, so that only the second one is looked at.
    takeCalls();
    takeLog();
    gl->makeCurrent();
    std::set<XID> drawables;
    for (const Call& call : takeOperations()) {
        // The set drops duplicates, so its size shows that no two screens were given the same
        // drawable.
        if (call.name == "bindDrawables") drawables.insert(call.args[2].as<XID>());
    }
    EXPECT_EQ(drawables.size(), kScreenCount);
    // The drawables are known from the first binding, so the second sends the server no request.
    EXPECT_THAT(takeLog(), IsEmpty());
    // The application sees the window that it named, not the drawable of a screen.
    EXPECT_EQ(glXGetCurrentDrawable(), gl->window);
}

TEST_F(ScreenChain, AGlxWindowStandsForItsXWindowOnEveryScreen) {
    startWall();
    int configId = 0;
    // The GLX window has to use the same configuration as the context, or the two would not match.
    glXQueryContext(display, gl->context, GLX_FBCONFIG_ID, &configId);
    const int attributes[] = {GLX_FBCONFIG_ID, configId, None};
    int count = 0;
    const XOwned<GLXFBConfig> configs(glXChooseFBConfig(display, 0, attributes, &count));
    ASSERT_GT(count, 0);
    const Window window = createWindow(display, placeOn(0, 3), gl->visual.get());
    const GLXWindow glxWindow = glXCreateWindow(display, *configs, window, nullptr);

    // Binds the drawable and returns the arguments of each screen's swap, which include the
    // drawable used there. Equal results therefore mean that both names lead to the same
    // drawables.
    const auto swapsAfterBinding = [&](GLXDrawable drawable) {
        EXPECT_TRUE(glXMakeCurrent(display, drawable, gl->context));
        takeCalls();
        glXSwapBuffers(display, drawable);
        std::vector<std::vector<Value>> swaps;
        for (const Call& call : takeOperations()) swaps.push_back(call.args);
        return swaps;
    };
    const auto throughGlxWindow = swapsAfterBinding(glxWindow);
    EXPECT_EQ(throughGlxWindow.size(), kScreenCount);
    EXPECT_EQ(throughGlxWindow, swapsAfterBinding(window));
}

TEST_F(ScreenChain, MakeCurrentFailsWhenTheServerCountsTooManyOrTooFewScreens) {
    startWall();
    const Window other = createWindow(display, placeOn(0, 1), gl->visual.get());
    for (const int count : {17, 1}) {
        // 17 is more than a chain can have, 1 is fewer than the wall's four. The reply carries at
        // least 16 drawables, so in the second case it is the count that is wrong and not the
        // length.
        WireBytes reply = WireBytes().u32(count);
        for (int screen = 0; screen < std::max(count, 16); ++screen) reply.u32(other);
        server().onVendor(kScreenDrawablesRequest, Action::reply(reply));
        EXPECT_FALSE(glXMakeCurrent(display, other, gl->context)) << count;
        // The failure must leave the earlier binding in place.
        EXPECT_EQ(glXGetCurrentDrawable(), gl->window);
    }
}

TEST_F(ScreenChain, SurvivesAScreenThatRefusesToBind) {
    startWall();
    const Window other = createWindow(display, placeOn(0, 3), gl->visual.get());
    // Screens 0 and 1 come before the one that refuses, so the failure strikes with the chain
    // partly bound.
    tracing::setFailing("bindDrawables", 2);
    EXPECT_FALSE(glXMakeCurrent(display, other, gl->context));
    tracing::clearHooks();
    // Nothing is expected of the swap and the move here, except that the program gets through
    // them.
    glXSwapBuffers(display, gl->window);
    moveWindowTo(0, 3);

    gl->makeCurrent();
    takeCalls();
    glXSwapBuffers(display, gl->window);
    const std::vector<Call> swaps = takeOperations();
    EXPECT_EQ(screensOf(swaps, "swapBuffers"), kAllScreens);
    // The second argument is the number of the current context, or 0 where there is none, so the
    // swap goes through the context again.
    EXPECT_THAT(swaps, Contains(isCall("swapBuffers", {gl->window, 1})));
}

TEST_F(ScreenChain, SwapsAndResizesTheDrawableThatIsNamed) {
    startWall();
    const auto swap = [&] { glXSwapBuffers(display, gl->window); };
    const auto resize = [&] { glXVideoResizeQOR(display, gl->window, 0.5F); };
    EXPECT_EQ(reach("swapBuffers", swap), kAllScreens);
    EXPECT_EQ(reach("VideoResizeQOR", resize), kAllScreens);

    // Swaps and resizes the fixture's window while it is not the current one. The screens must
    // still all be served, with 0 in place of a context.
    const auto expectItDoneWithoutAContext = [&] {
        takeCalls();
        swap();
        resize();
        const std::vector<Call> calls = takeCalls();
        EXPECT_EQ(screensOf(calls, "swapBuffers"), kAllScreens);
        EXPECT_EQ(screensOf(calls, "videoResize"), kAllScreens);
        EXPECT_THAT(calls, IsSupersetOf({isCall("swapBuffers", {gl->window, 0}),
                                         isCall("videoResize", {gl->window, 0, 0.5})}));
    };
    {
        // Takes over as the current window. Once it is gone nothing is current, and the same is
        // expected once more.
        const GlWindow other(display, placeOn(0, 3));
        expectItDoneWithoutAContext();
    }
    expectItDoneWithoutAContext();
}

TEST_F(ScreenChain, CopiesAContextScreenByScreen) {
    startWall();
    GLXContext copy = createContext();
    // Each screen's context is copied to its counterpart in the other chain.
    EXPECT_EQ(reach("copyContext", [&] { glXCopyContext(display, gl->context, copy, GL_FOG_BIT); }),
              kAllScreens);
    glXDestroyContext(display, copy);
}

TEST_F(ScreenChain, ThePrimaryCompilesAFontUnderModesThatAreRestored) {
    startWall();
    moveWindowTo(2, 3);
    // A row length that would spoil the glyphs if it were in force while they are compiled.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 77);
    // Drops the application's own glPixelStorei(), so the one found below can only be the
    // restoring of the value.
    takeCalls();
    glXUseXFont(XLoadFont(display, "fixed"), 'A', 1, 1);
    const std::vector<Call> calls = takeCommands();
    EXPECT_EQ(screensOf(calls, "Bitmap"), Screens{2});
    EXPECT_THAT(calls, Contains(onScreen(2, isCall("PixelStorei", {GL_UNPACK_ROW_LENGTH, 77}))));
}

TEST_F(ScreenChain, OutlivesItsDestructionWhileCurrentButNotItsDisplay) {
    startWall();
    GLXContext survivor = createContext();
    // Leaves a null pointer with the fixture, which must not destroy the context a second time.
    glXDestroyContext(display, std::exchange(gl->context, nullptr));
    EXPECT_EQ(screensThatDraw(), kAllScreens);
    ASSERT_TRUE(glXMakeCurrent(display, gl->window, survivor));
    // Being replaced as the current context is what frees the destroyed one. Just the survivor's
    // four are left.
    EXPECT_EQ(population().contexts, kScreenCount);

    gl.reset();
    disconnect();
    EXPECT_EQ(population(), tracing::Population{});
    EXPECT_THAT(screensThatDraw(), IsEmpty());
    // This context went with its display, so the call has nothing left to free and must simply
    // return.
    glXDestroyContext(nullptr, survivor);
}

TEST_F(ScreenChain, EachThreadsCommandsReachItsOwnContext) {
    constexpr int kRounds = 20;
    // Xlib requires this before any other of its calls, so it precedes the opening of the display.
    XInitThreads();
    startWall();
    // The first context goes on forwarding. With the threads library loaded, the second records.
    glXInitThreadsQOR();
    const GlWindow second(display, placeOn(0, 3));
    // A context can be current in one thread only, so this thread has to let go of it before the
    // others start.
    glXMakeCurrent(display, None, nullptr);
    takeCalls();

    // Every command is given after the other threads have changed their contexts.
    std::barrier step(3);
    // All three threads go through a round in step: each binds its context, if it has one, then
    // gives its command, then releases. The second wait keeps a context from being released while
    // another thread's command is still under way.
    const auto run = [&](const GlWindow* window, GLint mark) {
        for (int round = 0; round < kRounds; ++round) {
            if (window) window->makeCurrent();
            step.arrive_and_wait();
            glClearStencil(mark);
            step.arrive_and_wait();
            glXMakeCurrent(display, None, nullptr);
        }
    };
    {
        const std::jthread one(run, &*gl, 1);
        const std::jthread two(run, &second, 2);
        // This thread has no context, so its mark of 3 must not turn up in any of theirs.
        run(nullptr, 3);
    }

    // Reached after the block above has joined both threads, so that all their commands are in.
    std::map<int, std::vector<int>> marksOfContext;
    for (const Call& call : takeCommands()) {
        if (call.name != "ClearStencil") continue;
        marksOfContext[call.context].push_back(call.args[0].as<int>());
    }
    for (int context = 1; context <= 2 * kScreenCount; ++context) {
        // Contexts 1 to 4 belong to the first window and 5 to 8 to the second. Each must hold its
        // own mark exactly 20 times. One without commands gives an empty vector here and fails.
        EXPECT_EQ(marksOfContext[context], std::vector(kRounds, context <= kScreenCount ? 1 : 2));
    }
}

}  // namespace
}  // namespace qor::test
