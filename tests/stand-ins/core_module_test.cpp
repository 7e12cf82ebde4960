// The drawing core module as a guest in the application's process. tests/drawing has its pictures.

#include "support/gl_window.h"
#include "support/scoped_env.h"
#include "support/server_fixture.h"

#include <thread>

#include "glcore/ogl_context.h"

namespace qor::test {
namespace {

constexpr int kHeight = 50;

class CoreModuleTest : public ServerTest {
protected:
    /// A place that crosses every screen.
    Rect row(int index) const { return {0, index * kHeight, DisplayWidth(display, 0), kHeight}; }

    // The rectangle covers the whole viewport under the identity matrices of a new context, so one
    // pixel of another colour is enough to show a screen that missed the drawing. The current
    // colour stays changed.
    static void expectFilled(const GlWindow& gl, Rgb color) {
        glColor3ub(color.red, color.green, color.blue);
        glRecti(-1, -1, 1, 1);
        const Image image = gl.present();
        EXPECT_EQ(image.count(color), image.width * image.height);
    }
};

TEST_F(CoreModuleTest, LeavesTheWindowItsEvents) {
    connect({.screens = 2});
    const GlWindow gl(display, row(0));
    expectFilled(gl, kRed);

    XSelectInput(display, gl.window, ExposureMask | PointerMotionMask);
    // A window that comes and goes on the same place makes the server expose the one below.
    XDestroyWindow(display, createWindow(display, row(0)));
    XWarpPointer(display, None, gl.window, 0, 0, 0, 0, 5, 5);
    // The events stay in the queue, where the checks below look for them.
    XSync(display, False);

    XEvent event;
    EXPECT_TRUE(XCheckTypedWindowEvent(display, gl.window, Expose, &event));
    ASSERT_TRUE(XCheckTypedWindowEvent(display, gl.window, MotionNotify, &event));
    // A subwindow would betray a child window that the program never made.
    EXPECT_EQ(event.xmotion.subwindow, Window{None});
}

TEST_F(CoreModuleTest, OutlivesAWindowWithoutAnXError) {
    connect({.screens = 2});
    GlWindow gl(display, row(0));
    glEnable(GL_DEPTH_TEST);
    XDestroyWindow(display, gl.window);
    XSync(display, False);

    // The context is still current on a window that no longer exists, and neither call may end in
    // an X error.
    glViewport(0, 0, 1, 1);
    glXSwapBuffers(display, gl.window);
    EXPECT_FALSE(glXMakeCurrent(display, gl.window, gl.context));

    gl.window = createWindow(display, row(1), gl.visual.get());
    gl.makeCurrent();
    // The state belongs to the context, so it must survive the change of window.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Nothing has cleared the new window's depth buffer, so a depth test could hide the rectangle.
    glDisable(GL_DEPTH_TEST);
    // Making the context current again does not reset the viewport, which is still one pixel from
    // above.
    glViewport(0, 0, row(1).width, kHeight);
    expectFilled(gl, kGreen);
}

TEST_F(CoreModuleTest, FollowsAWindowThatGrowsOntoMoreScreens) {
    connect({.screens = 4});
    const GlWindow gl(display, {0, 0, 1, 1});
    // The window starts on the first screen alone, and half the width takes it onto two of the
    // four, the full width onto all.
    for (const int width : {kHeight, row(0).width / 2, row(0).width}) {
        XResizeWindow(display, gl.window, width, kHeight);
        XSync(display, False);
        glViewport(0, 0, width, kHeight);
        expectFilled(gl, {static_cast<uint8_t>(width), 255, 0});
    }
}

// Without this, the drawing tests would pass even if the library fed one screen only.
TEST_F(CoreModuleTest, ShowsAScreenThatMissedACommand) {
    const ScopedEnv forwarding("QOR_OGL_XINERAMA", "singlethread");
    connect({.screens = 4});
    const GlWindow gl(display, row(0));
    // The clear goes to every screen but the rectangle below only to the first, in the initial
    // colour, white.
    glClear(GL_COLOR_BUFFER_BIT);
    // A program's handle is the client record of the first screen.
    callSlot<&ProcTable::Recti>(*reinterpret_cast<GlxContextHeader*>(gl.context), -1, -1, 1, 1);

    const int area = row(0).width * kHeight;
    std::vector<Rgb> back(area);
    // Read before the swap, which leaves the back buffer undefined. Rows are packed to 4 bytes, so
    // they lie without gaps only where three times the width is a multiple of 4, as with 1024.
    glReadPixels(0, 0, row(0).width, kHeight, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    const Image image = gl.present();
    EXPECT_EQ(image.at(0, 0), kWhite);
    EXPECT_EQ(image.count(kWhite), area / 4);
    EXPECT_TRUE(back == image.pixels);
}

TEST_F(CoreModuleTest, ServesThreadsThatShareAListOnSixteenScreens) {
    // Has to come before the connection that the threads will share.
    ASSERT_TRUE(XInitThreads());
    glXInitThreadsQOR();
    connect({.screens = 16});
    const GlWindow first(display, row(0));
    glNewList(1, GL_COMPILE);
    glRecti(-1, -1, 1, 1);
    glEndList();
    // Only a finish promises the list to the other contexts, which the core module serves over
    // connections of their own.
    glFinish();

    // Each thread has a window in a row of its own, so no window covers another, and takes the
    // list from the first context.
    const auto animate = [&](int index) {
        const GlWindow gl(display, row(index), usualVisual(), first.context);
        for (uint8_t frame = 0; frame < 3; ++frame) {
            // The colour differs by thread and by frame, so a picture from another thread or an
            // earlier frame fails the count.
            const Rgb color{static_cast<uint8_t>(index), frame, 255};
            glColor3ub(color.red, color.green, color.blue);
            glCallList(1);
            EXPECT_EQ(gl.present().count(color), row(index).width * kHeight);
        }
    };
    // Declared after the first window, so the threads are joined before its context goes.
    const std::jthread threads[] = {std::jthread(animate, 1), std::jthread(animate, 2)};
    expectFilled(first, kRed);
}

}  // namespace
}  // namespace qor::test
