/*
 * Checks display lists by the pixels and errors that they leave behind. The tests compile with
 * glNewList, run the result with glCallList or glCallLists, and then count colours in the
 * presented image or ask glGetError. Between them they cover when a list's commands take effect,
 * what deletion does, and how lists and a glBegin/glEnd pair may overlap.
 */
#include <utility>

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

using DisplayListTest = DrawingTest;

TEST_F(DisplayListTest, DrawsWhenCalledAndOnlyThenUnlessAlsoExecuted) {
    usePixelCoordinates();
    const GLuint inner = glGenLists(2);
    const GLuint outer = inner + 1;
    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(inner, GL_COMPILE);
    glRecti(0, 0, kSize, 10);
    glEndList();
    EXPECT_EQ(present().count(kWhite), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    // Executing while it compiles, this draws rows 0 to 10 in white and moves the matrix up by 20.
    // The red calls then draw rows 20 to 30 and 40 to 50, so (250, 45) is red only if the
    // translation adds up from call to call.
    glNewList(outer, GL_COMPILE_AND_EXECUTE);
    glCallList(inner);
    glTranslatef(0, 20, 0);
    glEndList();
    glColor3f(1, 0, 0);
    glCallList(outer);
    glCallList(outer);

    const Image image = present();
    EXPECT_EQ(image.count(kWhite), kSize * 10);
    EXPECT_EQ(image.count(kRed), kSize * 20);
    EXPECT_EQ(image.at(250, 45), kRed);
}

TEST_F(DisplayListTest, ADeletedListIsGone) {
    const GLuint list = glGenLists(1);
    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(list, GL_COMPILE);
    glRecti(-1, -1, 1, 1);
    glEndList();
    EXPECT_TRUE(glIsList(list));

    glDeleteLists(list, 1);
    EXPECT_FALSE(glIsList(list));
    // GL ignores a call of a list that doesn't exist, so the cleared buffer stays as it was.
    glCallList(list);
    EXPECT_EQ(present().count(kWhite), 0);
}

/// The client can't know where a called list leaves the primitive, so it refuses nothing after it.
TEST_F(DisplayListTest, APrimitiveMayEndInACalledList) {
    usePixelCoordinates();
    const GLuint corners = glGenLists(2);
    const GLuint end = corners + 1;
    glNewList(corners, GL_COMPILE);
    for (const auto& [x, y] : {std::pair{0, 0}, {kSize, 0}, {kSize, 10}, {0, 10}}) glVertex2i(x, y);
    glEndList();
    glNewList(end, GL_COMPILE);
    glEnd();
    glEndList();

    const std::pair<const char*, void (*)(GLuint)> calls[] = {
        {"glCallList", [](GLuint list) { glCallList(list); }},
        {"glCallLists", [](GLuint list) { glCallLists(1, GL_UNSIGNED_INT, &list); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        call(corners);
        call(end);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        EXPECT_NE(glGetString(GL_VENDOR), nullptr);
        // Values that differ from the expected 255, so a read that is dropped can't pass for an
        // answer.
        GLubyte pixel[4] = {1, 2, 3, 4};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_THAT(pixel, testing::ElementsAre(255, 255, 255, 255));
        EXPECT_EQ(present().count(kWhite), kSize * 10);
    }
}

/// What is out of place inside a primitive is still compiled, and raises its error again when the
/// list is called.
TEST_F(DisplayListTest, CompileAndExecuteKeepsWhatIsOutOfPlace) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE_AND_EXECUTE);
    glBegin(GL_POINTS);
    glEnable(GL_BLEND);
    glEnd();
    glEndList();
    // Reading the error also clears it, so the one expected after glCallList can only come from
    // the replay.
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    glCallList(list);
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
}  // namespace qor::test
