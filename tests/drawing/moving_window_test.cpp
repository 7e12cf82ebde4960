// A window that wanders over the screens. Whichever of them render, it is one context.

#include "support/drawing_fixture.h"

#include <array>
#include <string>

#include "support/scoped_env.h"
#include "support/standard_error.h"

namespace qor::test {
namespace {

class MovingWindowTest : public DrawingTest {
protected:
    /// Small enough for one screen.
    static constexpr int kSide = 64;
    static constexpr int kArea = kSide * kSide;

    /// On four screens: the first, the last, the middle two, the last two, the third, the first
    /// two.
    static constexpr std::array kStops{10, 320, 170, 270, 220, 80};

    void SetUp() override {
        DrawingTest::SetUp();
        gl.emplace(display, Rect{170, 10, kSide, kSide});
    }

    /// The library hears of the move when the program reads from the connection.
    void moveTo(int x) const {
        XMoveWindow(display, gl->window, x, 10);
        XSync(display, False);
    }

    /// Starts again on a display and window of its own, whose context prints the notices that tell
    /// when a switch comes. They are printed once a display has been set up with this.
    void showNotices(int x) {
        const std::string name = DisplayString(display);
        gl.reset();
        XCloseDisplay(display);
        const ScopedEnv notices("QOR_OGL_SHOW_LIBS", "1");
        display = openDisplay(name).release();
        gl.emplace(display, Rect{x, 10, kSide, kSide});
    }
};

TEST_F(MovingWindowTest, KeepsWhatWasSetAtEveryStop) {
    static constexpr GLfloat kLeftHalf[] = {-1, -1, 0, -1, 0, 1, -1, 1};
    const GLuint list = glGenLists(1);
    glEnable(GL_TEXTURE_2D);

    GLuint lastTexture = 0;
    Rgb color = kRed;
    moveTo(kStops.back());
    for (const int x : kStops) {
        SCOPED_TRACE(x);
        color.green += 40;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        EXPECT_GT(texture, std::exchange(lastTexture, texture));
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &color);
        glNewList(list, GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEndList();
        glBindTexture(GL_TEXTURE_2D, 0);

        glVertexPointer(2, GL_FLOAT, 0, kLeftHalf);
        glEnableClientState(GL_VERTEX_ARRAY);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glDisableClientState(GL_VERTEX_ARRAY);
        glPushMatrix();
        glTranslatef(1, 0, 0);
        glEnable(GL_NONE);

        moveTo(x);

        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_ENUM});
        glClear(GL_COLOR_BUFFER_BIT);
        glPopClientAttrib();
        glCallList(list);
        glDrawArrays(GL_QUADS, 0, 4);
        glPopMatrix();
        glDrawArrays(GL_QUADS, 0, 4);
        EXPECT_EQ(present().count(color), kArea);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

TEST_F(MovingWindowTest, KeepsBothBuffersEvenOffTheScreens) {
    for (const int x : kStops) {
        SCOPED_TRACE(x);
        const Rgb color{0, 0, static_cast<uint8_t>(x / 2)};
        glColor3ub(color.red, color.green, color.blue);
        glRecti(-1, -1, 1, 1);
        moveTo(kRootWidth + kSide);
        moveTo(x);

        std::vector<Rgb> back(kArea);
        glReadPixels(0, 0, kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, back.data());
        EXPECT_EQ(std::ranges::count(back, color), kArea);
        EXPECT_EQ(present().count(color), kArea);
    }
}

/// A copy over several screens takes the errors that wait, and gives them back. When the window
/// then moves onto one screen, they must still come, and in their order.
TEST_F(MovingWindowTest, KeepsTheErrorsThatACopyTookOnItsWayToOneScreen) {
    // The middle edge of two or four screens is at 200.
    constexpr int kAcrossScreens = 170;
    constexpr int kOnOneScreen = 210;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    moveTo(kAcrossScreens);
    glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glEnable(GL_NONE);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 8, 8);
    moveTo(kOnOneScreen);
    EXPECT_EQ(waitingErrors(), (std::vector<GLenum>{GL_INVALID_VALUE, GL_INVALID_ENUM}));
}

/// A window that moves onto one screen switches to it at the move, whatever errors wait, and many
/// programs never call glGetError. The errors still come later, and as one screen gives them: the
/// client's, then the first of the server's alone.
TEST_F(MovingWindowTest, SwitchesToOneScreenAtTheMoveWhateverErrorsWait) {
    constexpr int kAcrossScreens = 170;
    constexpr struct {
        const char* name;
        int x;
    } kMoves[] = {{"onto the primary's screen", 110}, {"onto another screen", 210}};
    constexpr int kFrames = 20;
    showNotices(kAcrossScreens);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);

    Rgb color = kBlue;
    for (const auto& move : kMoves) {
        SCOPED_TRACE(move.name);
        moveTo(kAcrossScreens);
        glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glEnable(0x1234);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 8, 8);

        const std::string printed = stderrOf([&] {
            moveTo(move.x);
            for (int frame = 0; frame < kFrames; ++frame) {
                glClear(GL_COLOR_BUFFER_BIT);
                glFinish();
            }
        });
        if (drawingMode().screens > 1) {
            EXPECT_THAT(printed, testing::HasSubstr("Switch rendering from multi-screen to single "
                                                    "screen!"));
        }
        glLineWidth(-1);  // which the server drops, as it holds an error
        EXPECT_EQ(waitingErrors(), (std::vector<GLenum>{GL_INVALID_VALUE, GL_INVALID_ENUM}));
        glLineWidth(-1);
        EXPECT_EQ(waitingErrors(), std::vector<GLenum>{GL_INVALID_VALUE});

        color.green += 100;
        glClearColor(color.red / 255.0F, color.green / 255.0F, color.blue / 255.0F, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(present().count(color), kArea);
    }
}

/// A list must end on the screen that it began on, so a switch that comes while one is open waits
/// for glEndList. A glGetError inside the list that gives a held error must not cut that wait
/// short, though on one screen it would hand the commands to that screen's own tables.
TEST_F(MovingWindowTest, SwitchesBackToSeveralScreensAtTheEndOfTheList) {
    constexpr int kAcrossScreens = 170;
    constexpr int kOnOneScreen = 210;
    showNotices(kAcrossScreens);
    const GLuint list = glGenLists(1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(present().count(kBlack), kArea);
    // Which the copy holds, as it takes the errors that wait before its read.
    glEnable(0x1234);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, 8, 8, 0);
    moveTo(kOnOneScreen);

    glNewList(list, GL_COMPILE);
    moveTo(kAcrossScreens);
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_ENUM});
    glClearColor(1, 1, 1, 1);
    const std::string printed = stderrOf([] { glEndList(); });
    if (drawingMode().screens > 1) {
        EXPECT_THAT(printed, testing::HasSubstr("Switch rendering from single screen to "
                                                "multi-screen!"));
    }

    glCallList(list);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(present().count(kWhite), kArea);
}

TEST_F(MovingWindowTest, KeepsItsSelectionBufferAndItsMode) {
    std::array<GLuint, 4> hit{};
    glSelectBuffer(hit.size(), hit.data());
    for (const GLuint x : kStops) {
        glRenderMode(GL_SELECT);
        glPushName(x);
        moveTo(static_cast<int>(x));
        glRecti(-1, -1, 1, 1);
        EXPECT_EQ(glRenderMode(GL_RENDER), 1);
        EXPECT_EQ(hit.back(), x);
    }
    // Which would fail if a screen had been left behind in selection mode.
    glXMakeCurrent(display, None, nullptr);
    gl->makeCurrent();
}

}  // namespace
}  // namespace qor::test
