// Display lists, textures and their names, which the screens of a context have in common.

#include "multiscreen/record/recording_fixture.h"

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::Truly;

class RecordedObjectsTest : public RecordingTest {
protected:
    void SetUp() override { start({.screens = 2}); }

    // Creates a context that shares with the current one and destroys it at once. The names go on
    // counting as shared afterwards, which is what the tests rely on. The calls this caused are
    // dropped.
    void shareNames() {
        glXDestroyContext(display, glXCreateContext(display, gl->visual.get(), gl->context, True));
        tracing::takeCalls();
    }
};

TEST_F(RecordedObjectsTest, ThePrimaryAloneCompilesAList) {
    // Gives the same commands in either mode and returns what reached the screens. PushMatrix
    // follows the faulty glNewList, and so shows whether the mode of the open list has survived
    // it; PopMatrix comes after the list.
    const auto compile = [](GLuint list, GLenum mode) {
        glNewList(list, mode);
        glLoadIdentity();
        glClientActiveTexture(GL_TEXTURE1);
        glCopyPixels(0, 0, 1, 1, GL_COLOR);
        glNewList(list, GL_COMPILE_AND_EXECUTE);  // An error, which changes nothing.
        glPushMatrix();
        glEndList();
        glPopMatrix();
        return takeReplayed();
    };

    const std::vector<Call> compiled = compile(1, GL_COMPILE);
    EXPECT_THAT(namesOf(callsOnScreen(compiled, 0)),
                ElementsAre("NewList", "LoadIdentity", "ClientActiveTexture", "CopyPixels",
                            "NewList", "PushMatrix", "EndList", "PopMatrix"));
    // ClientActiveTexture sets client state, which is not compiled into lists but takes effect at
    // once, so the second screen needs it as well.
    EXPECT_THAT(namesOf(callsOnScreen(compiled, 1)),
                ElementsAre("ClientActiveTexture", "PopMatrix"));

    // Now the second screen executes the commands, but it gets neither the list's begin and end
    // nor the CopyPixels.
    EXPECT_THAT(namesOf(callsOnScreen(compile(1, GL_COMPILE_AND_EXECUTE), 1)),
                ElementsAre("LoadIdentity", "ClientActiveTexture", "PushMatrix", "PopMatrix"));
    // 0 is not a valid list name, so no list is opened and the command goes to both screens.
    EXPECT_EQ(reached(compile(0, GL_COMPILE), "PushMatrix"), (Screens{0, 1}));
}

TEST_F(RecordedObjectsTest, NoScreenCallsAListWhileItIsCompiledOrDeleted) {
    // Each delay holds up the side that the other has to wait for: the primary while it ends or
    // deletes the list, the second screen while it calls it.
    delay("EndList", 0);
    delay("DeleteLists", 0);
    delay("CallList", 1);
    glCallList(1);
    glNewList(1, GL_COMPILE);
    glEndList();
    glCallLists(1, GL_UNSIGNED_BYTE, "\1");
    glCallList(1);
    glDeleteLists(1, 1);
    glCallLists(1, GL_UNSIGNED_BYTE, "\1");

    std::vector<Call> calls = takeReplayed();
    // The primary's own calls of the list are left out, as they may fall before or after those of
    // the second screen. What remains has just one possible order if each side waits for the
    // other.
    std::erase_if(calls, [](const Call& c) { return c.name.starts_with("Call") && c.screen == 0; });
    EXPECT_THAT(namesOf(calls), ElementsAre("CallList", "NewList", "EndList", "CallLists",
                                            "CallList", "DeleteLists", "CallLists"));
}

TEST_F(RecordedObjectsTest, NamesCountAsDefinedUntilTheyAreDeleted) {
    tracing::setResult("GenLists", 10);
    // Writes the name through the pointer that the application passed, as the driver would.
    tracing::onCall("GenTextures", [](Call& call) { *call.args[1].as<GLuint*>() = 20; });
    GLuint texture = 0;
    EXPECT_EQ(glGenLists(2), 10U);
    glGenTextures(1, &texture);
    EXPECT_EQ(texture, 20U);
    glBindTexture(GL_TEXTURE_2D, 30);
    glBindTexture(GL_TEXTURE_2D, 0);
    glNewList(40, GL_COMPILE);
    // Merely compiled, not executed, so this binding does not create texture 31, while the one of
    // 30 above did create it.
    glBindTexture(GL_TEXTURE_2D, 31);
    glEndList();
    takeReplayed();

    EXPECT_TRUE(glIsList(10) && glIsList(11) && glIsList(40) && glIsTexture(20) && glIsTexture(30));
    // The answers above must come from the library's own records, without asking a screen.
    EXPECT_THAT(takeCommands(), IsEmpty());
    EXPECT_FALSE(glIsTexture(0) || glIsTexture(31));

    glDeleteLists(10, 1);
    glDeleteTextures(1, &texture);
    EXPECT_FALSE(glIsList(10) || glIsList(12) || glIsTexture(20));
    EXPECT_TRUE(glIsList(11));

    shareNames();
    EXPECT_FALSE(glIsList(11)) << "the other context may have deleted it, so the primary is asked";
}

TEST_F(RecordedObjectsTest, SharedTexturesAreChangedBeforeTheCallReturns) {
    shareNames();
    const GLuint texture = 5;
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, texture);
    // Taken without a query: both screens must have bound the texture by the time glBindTexture()
    // returned, and the LoadIdentity recorded before it must have come first.
    EXPECT_THAT(namesOf(takeCommands()),
                ElementsAre("LoadIdentity", "LoadIdentity", "BindTexture", "BindTexture"));

    glFinish();
    takeCommands();
    // Because the mask includes texture state, this and the matching pop go the direct way too.
    glPushAttrib(GL_TEXTURE_BIT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPopAttrib();
    glDeleteTextures(1, &texture);
    const std::vector<Call> direct = callsOnScreen(takeCommands(), 1);
    EXPECT_THAT(namesOf(direct),
                ElementsAre("PushAttrib", "TexParameteri", "PopAttrib", "DeleteTextures"));
    // The application's own thread made these calls, even on the second screen.
    EXPECT_THAT(direct, Each(Not(Truly(wasReplayed))));

    glFinish();
    EXPECT_EQ(reached(takeCommands(), "Finish"), (Screens{0, 1}));

    glPushAttrib(GL_LIGHTING_BIT);
    glPopAttrib();
    // Without GL_TEXTURE_BIT the pair is recorded as usual, and nothing has been replayed yet.
    EXPECT_THAT(takeCommands(), IsEmpty());
}

TEST_F(RecordedObjectsTest, TheDirectTexturePathCompilesOnThePrimaryAlone) {
    shareNames();
    for (const GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
        glNewList(1, mode);
        glBindTexture(GL_TEXTURE_2D, 5);
        glPushAttrib(GL_TEXTURE_BIT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 1);
        glPopAttrib();
        glEndList();

        const std::vector<Call> calls = takeReplayed();
        // The second screen must take no part in GL_COMPILE mode, as the commands would be
        // executed there instead of compiled.
        const Screens expected = mode == GL_COMPILE ? Screens{0} : Screens{0, 1};
        for (const char* name : {"BindTexture", "PushAttrib", "TexParameterf", "PopAttrib"}) {
            EXPECT_EQ(reached(calls, name), expected) << name;
        }
    }
}

}  // namespace
}  // namespace qor::test
