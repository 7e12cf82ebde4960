// Closing a display. AddressSanitizer sees what these tests leak or leave dangling.

#include "glx_fixture.h"

#include <malloc.h>

namespace qor::test {
namespace {

/// Where the contexts are made: indirect ones on the headless server, direct ones on a stand-in,
/// which on a wall also keeps a record of each GLX window per physical screen.
struct Kind {
    const char* title;
    int screens;  ///< 0 for the headless server.
};

constexpr Kind kKinds[] = {{"indirect", 0}, {"direct", 1}, {"wall", 2}};

class DisplayClose : public GlxTest, public testing::WithParamInterface<Kind> {
protected:
    void open() {
        if (GetParam().screens == 0) return connectToHeadless();
        connect({.screens = GetParam().screens});
    }

    /// Gives the display a record of every kind, and returns a context that is current on it. A
    /// direct context leaves a drawable record for each of the three drawables that it drew to.
    GLXContext useEverything() {
        for (const int name : {GLX_VENDOR, GLX_VERSION}) glXQueryServerString(display, 0, name);
        glXQueryExtensionsString(display, 0);
        GLXFBConfig config = usualConfig();
        const Window xWindow = createWindow(display, kSmallWindow, visualOf(config).get());
        const GLXWindow window = glXCreateWindow(display, config, xWindow, nullptr);
        const GLXPixmap pixmap =
            glXCreatePixmap(display, config, XCreatePixmap(display, xWindow, 1, 1, 24), nullptr);
        const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        const GLXPbuffer pbuffer = glXCreatePbuffer(display, config, size);
        unsigned id = 0;
        glXQueryDrawable(display, window, GLX_FBCONFIG_ID, &id);

        GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
        EXPECT_EQ(glXIsDirect(display, context), GetParam().screens != 0);
        for (const GLXDrawable drawable : {pixmap, pbuffer, window}) {
            EXPECT_TRUE(glXMakeContextCurrent(display, drawable, drawable, context));
            clearTo(kGreen);
            EXPECT_EQ(readPixel(), kGreen);
        }
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        EXPECT_TRUE(glGetString(GL_EXTENSIONS));
        return context;
    }

    /// In each of the three orders in which programs do it.
    void openUseAndClose() {
        open();
        GLXContext context = useEverything();
        glXMakeCurrent(display, None, nullptr);
        glXDestroyContext(display, context);

        open();
        glXDestroyContext(display, useEverything());

        open();
        context = useEverything();
        Display* closed = display;
        disconnect();
        glXDestroyContext(closed, context);
    }
};

TEST_P(DisplayClose, ManyCyclesLeaveNothingBehindAndSpareAnotherDisplay) {
    const XOwned<Display> other = openDisplay(headless.displayName());
    const GlWindow bystander(other.get(), {40, 0, 32, 32});
    clearTo(kBlue);

    // A forgotten context would stay reachable, which LeakSanitizer does not report.
    const auto bytesInUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    constexpr size_t kOneRenderBuffer = 0x40000;
    openUseAndClose();
    const size_t before = bytesInUse();
    for (int round = 0; round < 4; ++round) openUseAndClose();
    // A stand-in server shares this process's heap, and its buffers grow with the load. The heap
    // tests count the library's own allocations for every kind of context.
    if (GetParam().screens == 0) {
        EXPECT_LT(bytesInUse(), before + kOneRenderBuffer);
    }

    bystander.makeCurrent();
    open();
    ASSERT_TRUE(glXQueryVersion(display, nullptr, nullptr));
    disconnect();
    EXPECT_EQ(glXGetCurrentContext(), bystander.context);
    EXPECT_EQ(bystander.present().at(0, 0), kBlue);
}

TEST_P(DisplayClose, TheCurrentContextIsReleasedAndCanOnlyBeDestroyed) {
    open();
    GLXContext context = useEverything();
    clearTo(kRed);
    disconnect();

    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(glXGetCurrentDisplay(), nullptr);
    EXPECT_EQ(glGetString(GL_EXTENSIONS), nullptr);

    open();
    int id = 0;
    EXPECT_EQ(glXQueryContext(display, context, GLX_FBCONFIG_ID, &id), GLX_BAD_CONTEXT);
    EXPECT_FALSE(glXMakeCurrent(display, createWindow(display, kSmallWindow), context));
    glXDestroyContext(display, context);  // its old ID would be an error on this connection
}

INSTANTIATE_TEST_SUITE_P(, DisplayClose, testing::ValuesIn(kKinds),
                         [](const auto& test) { return test.param.title; });

}  // namespace
}  // namespace qor::test
