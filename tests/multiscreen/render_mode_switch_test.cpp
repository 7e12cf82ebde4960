// A context follows its window from screen to screen.

#include "multiscreen/wall_fixture.h"

#include <sstream>
#include <thread>

#include "glcore/ogl_context.h"
#include "support/first_run.h"
#include "support/standard_error.h"

namespace qor::test {
namespace {

using testing::IsEmpty;
using tracing::takeCalls;

class RenderModeSwitch : public WallTest {
protected:
    void SetUp() override { startWall(); }

    /// What the core module was told, with screens by index, such as "flush0 copy0>1 alone1
    /// finish1<0": screen 1 got the state of screen 0, renders alone, and took over from screen 0.
    static std::string takeStory() {
        std::ostringstream story;
        for (const Call& call : takeCalls()) {
            // The arguments count screens from 1, the story from 0: arguments 1 and 2 give
            // "copy0>1". The screen of the call itself is an index already.
            const auto screenIn = [&](int argument) { return call.args[argument].as<int>() - 1; };
            if (call.name == "Flush") {
                story << " flush" << call.screen;
            } else if (call.name == "renderSwitchCopyState") {
                story << " copy" << screenIn(0) << '>' << screenIn(1);
            } else if (call.name == "renderSwitchSetMode") {
                story << (call.args[1].as<bool>() ? " among" : " alone") << call.screen;
            } else if (call.name == "renderSwitchFinish") {
                story << " finish" << call.screen << '<' << screenIn(1);
            }
        }
        // Drops the leading blank. With no calls the string is empty, which erase() accepts at
        // position 0.
        return story.str().erase(0, 1);
    }

    // A query is answered by one screen, the first of those that draw.
    static Screens screenThatAnswers() { return reach("GetError", glGetError); }

private:
    // As a member it is set before SetUp() makes the context current, and stays for the whole
    // test.
    ScopedEnv notices_{"QOR_OGL_SHOW_LIBS", "1"};
};

TEST_F(RenderModeSwitch, FollowsTheWindowAcrossOntoAndOffScreens) {
    // Beyond the last screen of the wall, so a window placed there is on none of them.
    constexpr int kNowhere = kScreenCount + 1;
    const struct {
        int first;
        int last;
        std::string notice;
        std::string story;
        // Each move starts where the one before it ended, so rows cannot be reordered. In the
        // sixth, the window goes from screens 0 and 1 to 1 and 2. All four are flushed, screen 1
        // is up to date and only has its mode set, while 2 and 3 get the state of 0, although 3
        // does not draw. A window off the wall stays with the last screen that it had, and a move
        // within the same screens prints nothing but still flushes and finishes.
        Screens drawing;
    } moves[] = {
        {1,
         1,
         "multi-screen to single screen",
         "flush0 flush1 flush2 flush3 alone1 finish1<0",
         {1}},
        {1, 1, "", "flush1 finish1<1", {1}},
        {2, 2, "single screen to another single screen", "flush1 copy1>2 alone2 finish2<1", {2}},
        {kNowhere,
         kNowhere,
         "single screen to another single screen",
         "flush2 alone2 finish2<2",
         {2}},
        {0,
         1,
         "single screen to multi-screen",
         "flush2 copy2>0 among0 copy2>1 among1 finish0<2 finish1<2",
         {0, 1}},
        {1,
         2,
         "multi-screen to another multi-screen",
         "flush0 flush1 flush2 flush3 among1 copy0>2 among2 copy0>3 finish1<0 finish2<0",
         {1, 2}},
        {1, 2, "", "flush0 flush1 flush2 flush3 finish1<1 finish2<1", {1, 2}},
        {3,
         3,
         "multi-screen to single screen",
         "flush0 flush1 flush2 flush3 copy1>3 alone3 finish3<1",
         {3}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.story);
        const std::string printed = stderrOf([&] { moveWindowTo(move.first, move.last); });

        std::ostringstream notice;
        if (!move.notice.empty()) {
            // The notice shows just the low 32 bits of the context's address.
            notice << "gc 0x" << std::hex << uint32_t(reinterpret_cast<uintptr_t>(gl->context))
                   << ": Switch rendering from " << move.notice << "!\n";
        }
        EXPECT_EQ(printed, notice.str());
        EXPECT_EQ(takeStory(), move.story);
        EXPECT_EQ(screensThatDraw(), move.drawing);
        EXPECT_EQ(reach("swapBuffers", [&] { glXSwapBuffers(display, gl->window); }), move.drawing);
        // The first screen that draws is the one that answers, so it changes with the moves.
        EXPECT_EQ(screenThatAnswers(), Screens{move.drawing.front()});
    }
    // No event of the moves may be left over for the application to read.
    EXPECT_EQ(XPending(display), 0);
}

TEST_F(RenderModeSwitch, ASingleScreenGetsTheCommandsWithoutAForwarder) {
    moveWindowTo(2, 2);
    const GLuint texture = 1;
    // The deletion must go to the screen that renders alone, not to screen 0 or to the whole wall.
    EXPECT_EQ(reach("DeleteTextures", [&] { glDeleteTextures(1, &texture); }), Screens{2});
}

TEST_F(RenderModeSwitch, MakeCurrentCatchesUpOnMoves) {
    moveWindowTo(0, 1);
    glXMakeCurrent(display, None, nullptr);
    takeCalls();
    moveWindowTo(2, 3);
    // With no context current there is nothing to switch, so the move has no effect until the next
    // make-current.
    EXPECT_THAT(takeCalls(), IsEmpty());
    gl->makeCurrent();
    EXPECT_EQ(screensThatDraw(), (Screens{2, 3}));
}

TEST_F(RenderModeSwitch, ANoticeDuringAContextCreationTakesEffectAfterIt) {
    moveWindowTo(0, 0);
    // The hook runs within glXCreateContext(), so that the move arrives halfway through. Until the
    // creation has ended, the current context must stay on screen 0.
    tracing::onCall("createContext", [&](Call&) {
        moveWindowTo(2, 3);
        EXPECT_EQ(screensThatDraw(), Screens{0});
    });
    GLXContext other = glXCreateContext(display, gl->visual.get(), nullptr, True);
    // Otherwise the next creation of a context would move the window again.
    tracing::clearHooks();
    EXPECT_EQ(screensThatDraw(), (Screens{2, 3}));
    glXDestroyContext(display, other);
}

TEST_F(RenderModeSwitch, InAMultiThreadedProgramConcernsTheOwningThreadAlone) {
    // Made multi-threaded before its first make-current, the wall would record instead.
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    glXInitThreadsQOR();
    // Joined before the next line, so the other thread has certainly dealt with the move. The
    // context is not current there, and all four screens must go on drawing.
    std::jthread([&] { moveWindowTo(1, 1); }).join();
    EXPECT_EQ(screensThatDraw(), (Screens{0, 1, 2, 3}));

    // The owning thread does switch, and the screen that takes over is bound to it.
    EXPECT_EQ(reach("renderSwitchBindThread", [&] { moveWindowTo(2, 2); }), Screens{2});
    EXPECT_EQ(screensThatDraw(), Screens{2});
    std::jthread([] { EXPECT_THAT(screensThatDraw(), IsEmpty()); }).join();
}

TEST_F(RenderModeSwitch, WaitsForTheEndOfAList) {
    moveWindowTo(0, 1);
    glNewList(1, GL_COMPILE);
    moveWindowTo(2, 2);
    // Only the primary compiles the list, and it must still be screen 0. The EndList has to go
    // there too, or the list would stay open.
    EXPECT_EQ(screensThatDraw(), Screens{0});
    EXPECT_EQ(reach("EndList", glEndList), Screens{0});
    EXPECT_EQ(screensThatDraw(), Screens{2});

    // On a single screen the library doesn't see the list begin.
    glNewList(1, GL_COMPILE);
    // Answers as a driver does with a list open, because the library has to ask to find out. Any
    // query other than the list mode gets 1.
    tracing::onCall("GetIntegerv", [](Call& call) {
        *call.args[1].as<GLint*>() = call.args[0] == GL_LIST_MODE ? GL_COMPILE : 1;
    });
    moveWindowTo(0, 1);
    tracing::clearHooks();
    // The move has been noticed but is put off, as it was above.
    EXPECT_EQ(screensThatDraw(), Screens{2});
    EXPECT_EQ(reach("EndList", glEndList), Screens{2});
    EXPECT_EQ(screensThatDraw(), (Screens{0, 1}));
}

TEST_F(RenderModeSwitch, WaitsForTheEndOfAPrimitive) {
    // The hooks keep the flag in the context up to date, as the core module would, since the
    // library reads it to tell whether a primitive is open.
    tracing::onCall("BeginLines", [](Call& call) { call.gc->inBeginEnd = true; });
    tracing::onCall("End", [](Call& call) { call.gc->inBeginEnd = false; });
    // Goes from many screens to fewer, to a single one and back to several, so that the wait is
    // tried in each mode.
    const Screens stops[] = {{0, 1}, {3}, {1, 2}};
    Screens before = {0, 1, 2, 3};
    for (const Screens& after : stops) {
        glBegin(GL_LINES);
        takeCalls();
        moveWindowTo(after.front(), after.back());
        EXPECT_THAT(takeCalls(), IsEmpty());  // Even a flush would be an error.
        // The end must reach the very screens that saw the beginning. The switch follows after it.
        EXPECT_EQ(reach("End", glEnd), before);
        EXPECT_EQ(screensThatDraw(), after);
        before = after;
    }
}

}  // namespace
}  // namespace qor::test
