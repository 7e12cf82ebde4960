// Closing a display. AddressSanitizer sees what these tests leak or leave dangling.

#include "glx_fixture.h"

#include <malloc.h>

namespace qor::test {
namespace {

class DisplayClose : public GlxTest {
protected:
    /// Gives the display a record of every kind, and returns a context that is current on it.
    GLXContext useEverything() {
        for (const int name : {GLX_VENDOR, GLX_VERSION}) glXQueryServerString(display, 0, name);
        glXQueryExtensionsString(display, 0);
        GLXFBConfig config = usualConfig();
        const Window xWindow = createWindow(display, kSmallWindow, visualOf(config).get());
        const GLXWindow window = glXCreateWindow(display, config, xWindow, nullptr);
        glXCreatePixmap(display, config, XCreatePixmap(display, xWindow, 1, 1, 24), nullptr);
        unsigned id = 0;
        glXQueryDrawable(display, window, GLX_FBCONFIG_ID, &id);

        GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, False);
        EXPECT_TRUE(glXMakeCurrent(display, window, context));
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        EXPECT_TRUE(glGetString(GL_EXTENSIONS));
        clearTo(kGreen);
        EXPECT_EQ(readPixel(), kGreen);
        return context;
    }

    /// In each of the three orders in which programs do it.
    void openUseAndClose() {
        connectToHeadless();
        GLXContext context = useEverything();
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);

        connectToHeadless();
        glXDestroyContext(display, useEverything());

        connectToHeadless();
        context = useEverything();
        Display* closed = display;
        disconnect();
        glXDestroyContext(closed, context);
    }
};

TEST_F(DisplayClose, ManyCyclesLeaveNothingBehindAndSpareAnotherDisplay) {
    const XOwned<Display> other = openDisplay(headless.displayName());
    const GlWindow bystander(other.get(), {40, 0, 32, 32});
    clearTo(kBlue);

    // A forgotten context would stay reachable, which LeakSanitizer does not report.
    const auto bytesInUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    constexpr size_t kOneRenderBuffer = 0x40000;
    openUseAndClose();
    const size_t before = bytesInUse();
    for (int round = 0; round < 4; ++round) openUseAndClose();
    EXPECT_LT(bytesInUse(), before + kOneRenderBuffer);

    bystander.makeCurrent();
    connectToHeadless();
    ASSERT_TRUE(glXQueryVersion(display, nullptr, nullptr));
    disconnect();
    EXPECT_EQ(glXGetCurrentContext(), bystander.context);
    EXPECT_EQ(bystander.present().at(0, 0), kBlue);
}

TEST_F(DisplayClose, TheCurrentContextIsReleasedAndCanOnlyBeDestroyed) {
    connectToHeadless();
    GLXContext context = useEverything();
    clearTo(kRed);
    disconnect();

    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(glXGetCurrentDisplay(), nullptr);
    EXPECT_EQ(glGetString(GL_EXTENSIONS), nullptr);

    connectToHeadless();
    int id = 0;
    EXPECT_EQ(glXQueryContext(display, context, GLX_FBCONFIG_ID, &id), GLX_BAD_CONTEXT);
    EXPECT_FALSE(glXMakeCurrent(display, createWindow(display, kSmallWindow), context));
    glXDestroyContext(display, context);  // its old ID would be an error on this connection
}

}  // namespace
}  // namespace qor::test
