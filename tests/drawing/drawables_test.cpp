// The kinds of drawable, and the ways in which contexts and drawables can be paired.

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

class DrawablesTest : public DrawingTest {
protected:
    static constexpr int kArea = kSize * kSize;

    // The matrices are left as they start, so y runs from -1 at the bottom to 1 at the top:
    // fill(c, -1, 0) covers the lower half, and the defaults cover the whole drawable. The colour
    // stays current afterwards.
    static void fill(Rgb color, int bottom = -1, int top = 1) {
        glColor3ub(color.red, color.green, color.blue);
        glRecti(-1, bottom, 1, top);
    }

    // Counts in whatever drawable is bound for reading, without a swap. GL pads rows to the pack
    // alignment, 4 by default, so the vector fits only while kSize * 3 is a multiple of 4.
    static long countInReadBuffer(Rgb color) {
        std::vector<Rgb> pixels(kArea);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return std::ranges::count(pixels, color);
    }

    // A list without GLX_DOUBLEBUFFER asks for a single-buffered visual, so drawing reaches what X
    // sees with no swap.
    void useSingleBuffer() { useVisual({GLX_RGBA, GLX_RED_SIZE, 8}); }

    /// The configuration of the test's context.
    GLXFBConfig config() const {
        int attributes[] = {GLX_FBCONFIG_ID, 0, None};
        // The id is written into the middle of the array, which thereby becomes the attribute list
        // for glXChooseFBConfig. An id in that list makes GLX disregard other attributes.
        glXQueryContext(display, gl->context, GLX_FBCONFIG_ID, &attributes[1]);
        int count = 0;
        return *XOwned<GLXFBConfig>(glXChooseFBConfig(display, 0, attributes, &count));
    }
};

TEST_F(DrawablesTest, XAndGlTakeTurnsOnASingleBufferedWindow) {
    useSingleBuffer();
    fill(kRed);
    // The two waits keep the order across X and GL. Without this one the clear could run before
    // the red fill and be painted over.
    glXWaitGL();
    XClearArea(display, gl->window, 0, 0, kSize, 10, False);
    glXWaitX();
    glFinish();

    const Image image = readImage(display, gl->window);
    EXPECT_EQ(image.count(kBlack), kSize * 10);
    EXPECT_EQ(image.count(kRed), kArea - kSize * 10);
}

TEST_F(DrawablesTest, AListMayTurnToTheFrontBuffer) {
    glNewList(1, GL_COMPILE);
    glDrawBuffer(GL_FRONT);
    glEndList();
    // The draw buffer changes here and not at glNewList, so the fill goes to the front buffer and
    // can be read with no swap.
    glCallList(1);
    fill(kGreen);
    glFinish();
    EXPECT_EQ(readImage(display, gl->window).count(kGreen), kArea);
}

// Only a finish orders one context's drawing before another's, and before a swap that another
// context asks for.

TEST_F(DrawablesTest, TwoContextsDrawOneFrame) {
    fill(kRed, -1, 0);
    glFinish();
    const GlWindow other(display, kPlaceBelow);
    // Both contexts now have the same window, and so the same back buffer: the lower half comes
    // from the first context and the upper half from this one.
    ASSERT_TRUE(glXMakeCurrent(display, gl->window, other.context));
    fill(kBlue, 0, 1);

    const Image image = present();
    EXPECT_EQ(image.count(kRed), kArea / 2);
    EXPECT_EQ(image.count(kBlue), kArea / 2);
}

TEST_F(DrawablesTest, AWindowIsSwappedWhileAnotherIsCurrent) {
    fill(kRed);
    glFinish();
    const GlWindow other(display, kPlaceBelow);
    // Constructing `other` made its context current, so blue goes to the second window. The first
    // is then presented without being bound again, and must still show its red.
    fill(kBlue);
    EXPECT_EQ(present().count(kRed), kArea);
    EXPECT_EQ(other.present().count(kBlue), kArea);
}

TEST_F(DrawablesTest, NoContextIsBoundToNoDrawable) {
    const GlWindow other(display, kPlaceBelow);
    gl->makeCurrent();
    // Tries the current context and one that isn't current. A refused call must leave the binding
    // alone, which the fill and the checks after the loop prove.
    for (const GLXContext context : {gl->context, other.context}) {
        EXPECT_FALSE(glXMakeCurrent(display, None, context));
        EXPECT_FALSE(glXMakeContextCurrent(display, None, None, context));
        EXPECT_FALSE(glXMakeContextCurrent(display, None, gl->window, context));
        EXPECT_FALSE(glXMakeCurrentReadSGI(display, None, gl->window, context));
    }
    EXPECT_EQ(glXGetCurrentContext(), gl->context);
    EXPECT_EQ(glXGetCurrentDrawable(), gl->window);
    fill(kGreen);
    EXPECT_EQ(present().count(kGreen), kArea);

    // With no context at all, None for both drawables is the legal way to release the current one.
    EXPECT_TRUE(glXMakeContextCurrent(display, None, None, nullptr));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
}

TEST_F(DrawablesTest, AWindowHasTheConfigurationOfItsVisual) {
    for (const VisualAttributes& attributes : {usualVisual(), VisualAttributes{GLX_RGBA}}) {
        useVisual(attributes);
        unsigned id = 0;
        // Goes from the window to a configuration id, from the id to the configuration, and from
        // there back to a visual, which must be the one that the window was made with.
        glXQueryDrawable(display, gl->window, GLX_FBCONFIG_ID, &id);
        ASSERT_NE(id, 0U);
        const int wanted[] = {GLX_FBCONFIG_ID, static_cast<int>(id), None};
        int count = 0;
        const XOwned<GLXFBConfig> configs(glXChooseFBConfig(display, 0, wanted, &count));
        ASSERT_EQ(count, 1);
        const XOwned<XVisualInfo> visual(glXGetVisualFromFBConfig(display, *configs));
        ASSERT_TRUE(visual);
        EXPECT_EQ(visual->visualid, gl->visual->visualid);
    }
}

TEST_F(DrawablesTest, AGlxWindowShowsInItsXWindow) {
    // glXCreateWindow requires that the window's visual match the configuration, hence the visual
    // of the context's own window.
    const Window window = createWindow(display, kPlaceBelow, gl->visual.get());
    const GLXWindow glxWindow = glXCreateWindow(display, config(), window, nullptr);
    ASSERT_TRUE(glXMakeContextCurrent(display, glxWindow, glxWindow, gl->context));
    fill(kGreen);
    glXSwapBuffers(display, glxWindow);
    glFinish();  // A swap implies only a flush, and X might read the window before it.
    EXPECT_EQ(readImage(display, window).count(kGreen), kArea);
}

TEST_F(DrawablesTest, AGlxPixmapShowsInItsXPixmap) {
    // With one buffer the fill lands in the pixmap itself, where X reads it after glFinish.
    useSingleBuffer();
    const Pixmap pixmap = XCreatePixmap(display, gl->window, kSize, kSize, gl->visual->depth);
    const GLXPixmap glxPixmap = glXCreateGLXPixmap(display, gl->visual.get(), pixmap);
    ASSERT_TRUE(glXMakeCurrent(display, glxPixmap, gl->context));
    fill(kYellow);
    glFinish();
    EXPECT_EQ(readImage(display, pixmap).count(kYellow), kArea);

    // The context must leave the pixmap before that is destroyed.
    gl->makeCurrent();
    glXDestroyGLXPixmap(display, glxPixmap);
}

TEST_F(DrawablesTest, APbufferIsReadWhileTheWindowIsDrawn) {
    const int size[] = {GLX_PBUFFER_WIDTH, kSize, GLX_PBUFFER_HEIGHT, kSize, None};
    const GLXPbuffer pbuffer = glXCreatePbuffer(display, config(), size);
    ASSERT_TRUE(glXMakeContextCurrent(display, pbuffer, pbuffer, gl->context));
    fill(kGreen);

    // Draws to the window but reads from the pbuffer. The red fill must therefore not show in the
    // read buffer, which still holds green.
    ASSERT_TRUE(glXMakeContextCurrent(display, gl->window, pbuffer, gl->context));
    fill(kRed);
    EXPECT_EQ(countInReadBuffer(kGreen), kArea);
    // Left edge, middle height. The copy takes the lower half of the green pbuffer and puts it on
    // the upper half of the red window, so each colour ends with kArea / 2 pixels.
    glRasterPos2i(-1, 0);
    glCopyPixels(0, 0, kSize, kSize / 2, GL_COLOR);

    const Image image = present();
    EXPECT_EQ(image.count(kRed), kArea / 2);
    EXPECT_EQ(image.count(kGreen), kArea / 2);

    gl->makeCurrent();
    glXDestroyPbuffer(display, pbuffer);
}

TEST_F(DrawablesTest, ListsAndTexturesOutliveTheContextThatSharedThem) {
    const GlWindow sharing(display, kPlaceBelow, usualVisual(), gl->context);
    gl->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &kYellow);
    glNewList(1, GL_COMPILE);
    glBindTexture(GL_TEXTURE_2D, 1);
    glEnable(GL_TEXTURE_2D);
    // By default a texture's colour is multiplied by the current one. White lets the yellow texel
    // through unchanged, while a lost texture would leave the window white.
    fill(kWhite);
    glEndList();
    glFinish();  // Only a finish promises the objects to the other context.
    // Destroys the context that made the objects. They must live on for as long as a context that
    // shares them does.
    gl.reset();

    sharing.makeCurrent();
    glCallList(1);
    EXPECT_EQ(sharing.present().count(kYellow), kArea);
}

}  // namespace
}  // namespace qor::test
