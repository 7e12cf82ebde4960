// When a context records, and what happens as it begins and ceases to.

#include "multiscreen/record/recording_fixture.h"

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class RecordingModeTest : public RecordingTest {
protected:
    // Sends one command and looks at the thread that ran its last copy. A replayed call comes from
    // another thread than the test's, a forwarded one from the test's own. Calls still waiting to
    // be taken are used up as well.
    static bool records() {
        glLoadIdentity();
        return wasReplayed(takeReplayed().back());
    }
};

struct Choice {
    std::optional<std::string> setting;
    int screens;
    bool doubleBuffered;
    bool multiThreaded;
    bool records;
};

class FirstModeTest : public RecordingModeTest, public testing::WithParamInterface<Choice> {};

TEST_P(FirstModeTest, IsChosenAndAnnouncedAtTheFirstMakeCurrent) {
    const Choice& choice = GetParam();
    // Replaces the "multithread" that the fixture's own member has set. It has to stand before
    // start(), as the mode is chosen at the first make-current.
    const ScopedEnv setting("QOR_OGL_XINERAMA", choice.setting);
    const ScopedEnv notices("QOR_OGL_SHOW_LIBS", "1");
    // Also has to precede start(), or it would come too late for the choice.
    if (choice.multiThreaded) glXInitThreadsQOR();

    CaptureStderr();
    // Without GLX_DOUBLEBUFFER in the list, the visual is single-buffered.
    start({.screens = choice.screens}, {0, 0, 2000, 64},
          choice.doubleBuffered ? usualVisual() : VisualAttributes{GLX_RGBA});
    EXPECT_THAT(GetCapturedStderr(),
                HasSubstr(std::string("glXMakeCurrent: Xinerama is set to ") +
                          (choice.records ? "multi" : "single") + "-threaded mode.\n"));
    EXPECT_EQ(records(), choice.records);
}

// With no setting, four double-buffered screens record, while three of them or four
// single-buffered ones do not. After glXInitThreadsQOR() even two single-buffered screens record,
// and "singlethread" does not prevent it, though it does hold back the four double-buffered ones.
INSTANTIATE_TEST_SUITE_P(, FirstModeTest,
                         testing::Values(Choice{{}, 4, true, false, true},
                                         Choice{{}, 3, true, false, false},
                                         Choice{{}, 4, false, false, false},
                                         Choice{{}, 2, false, true, true},
                                         Choice{"multithread", 2, false, false, true},
                                         Choice{"singlethread", 4, true, false, false},
                                         Choice{"singlethread", 2, false, true, true}));

TEST_F(RecordingModeTest, FollowsTheDrawBufferAndListCalls) {
    const ScopedEnv setting("QOR_OGL_XINERAMA", std::nullopt);
    const ScopedEnv notices("QOR_OGL_SHOW_LIBS", "1");
    startWall();
    const auto inList = [](auto command) {
        glNewList(1, GL_COMPILE_AND_EXECUTE);
        command();
        glEndList();
    };
    // The steps build on each other, so their order matters. The wall starts out recording,
    // GL_FRONT ends that, glCallList resumes it, GL_NONE ends it again, and so on. The same calls
    // inside a list leave the mode as it was.
    const struct {
        void (*step)(decltype(inList));
        bool records;
        const char* notice;
    } steps[] = {
        {[](auto list) { list([] { glDrawBuffer(GL_FRONT); }); }, true, ""},
        {[](auto) { glDrawBuffer(GL_FRONT); }, false, "glDrawBuffer"},
        {[](auto list) { list([] { glCallList(2); }); }, false, ""},
        {[](auto) { glCallList(2); }, true, "glCallList"},
        {[](auto) { glDrawBuffer(GL_NONE); }, false, "glDrawBuffer"},
        {[](auto) { glCallLists(1, GL_UNSIGNED_BYTE, "\2"); }, true, "glCallLists"},
        {[](auto) { glDrawBuffer(GL_FRONT_AND_BACK); }, false, "glDrawBuffer"},
        {[](auto) { glDrawBuffer(GL_BACK_LEFT); }, true, "glDrawBuffer"},
    };
    for (const auto& [step, recordsAfter, function] : steps) {
        SCOPED_TRACE(&step - &steps[0].step);
        CaptureStderr();
        step(inList);
        // An empty function name means that the step must print nothing at all.
        const std::string notice = std::string(function) + ": Xinerama is switching to " +
                                   (recordsAfter ? "multi" : "single") + "-threaded mode.\n";
        EXPECT_EQ(GetCapturedStderr(), *function ? notice : "");
        // The step's own command must reach the last screen too, whichever mode it was given in.
        EXPECT_THAT(takeReplayed(), Contains(testing::Field(&Call::screen, 3)));
        EXPECT_EQ(records(), recordsAfter);
    }
}

TEST_F(RecordingModeTest, KnowsWhatMayHaveHappenedWhileItForwarded) {
    const ScopedEnv setting("QOR_OGL_XINERAMA", std::nullopt);
    startWall();
    tracing::setResult("GenLists", 7);
    const GLuint list = glGenLists(1);
    // Ends recording, so that the deletion below is forwarded. Back in recording mode, the names
    // are fetched once by exportListNames, and list 7 is no longer among them.
    glDrawBuffer(GL_FRONT);
    glDeleteLists(list, 1);
    glDrawBuffer(GL_BACK);
    EXPECT_THAT(takeOperations(), ElementsAre(isNamed("exportListNames")));
    EXPECT_FALSE(glIsList(list));
}

TEST_F(RecordingModeTest, FinishesWhatItRecordedBeforeTheWindowMovesToOneScreen) {
    startWall();
    tracing::setResult("GenLists", 7);
    const GLuint list = glGenLists(1);
    glClear(GL_COLOR_BUFFER_BIT);
    moveWindowTo(1, 1);
    // All four screens finish, not just the one that goes on. The order is sorted because the
    // workers run side by side.
    EXPECT_EQ(reached(takeCommands(), "Finish"), (Screens{0, 1, 2, 3}));
    EXPECT_FALSE(records());
    // Deleted while screen 1 renders alone, so the names known from before the move are out of
    // date.
    glDeleteLists(list, 1);

    moveWindowTo(0, 1);
    // The names come from screen 1, which was the only one to see the deletion.
    EXPECT_THAT(takeOperations(), Contains(onScreen(1, isNamed("exportListNames"))));
    glFinish();
    EXPECT_EQ(reached(takeCommands(), "Finish"), (Screens{0, 1}));
    EXPECT_TRUE(records());
    EXPECT_FALSE(glIsList(list));
}

TEST_F(RecordingModeTest, AMoveWaitsForTheEndOfTheList) {
    startWall();
    glNewList(1, GL_COMPILE);
    moveWindowTo(1, 1);
    glEndList();
    // A list in GL_COMPILE mode is open on the primary alone, which is still screen 0. Had the
    // move taken effect at once, its end would have gone to screen 1 and left the list open on
    // screen 0.
    EXPECT_EQ(reached(takeCommands(), "EndList"), Screens{0});
    EXPECT_FALSE(records());
}

TEST_F(RecordingModeTest, LeavesNothingInTheStreamWhenItCeasesToBeCurrent) {
    start({.screens = 2});
    glClear(GL_COLOR_BUFFER_BIT);
    glXMakeCurrent(display, None, nullptr);
    // The calls are taken without a query, as no context is current any more. Releasing the
    // context must itself have brought the Clear out, and before the Finish.
    EXPECT_THAT(namesOf(callsOnScreen(takeCommands(), 1)), ElementsAre("Clear", "Finish"));
}

}  // namespace
}  // namespace qor::test
