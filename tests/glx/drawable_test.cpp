// GLX windows, pixmaps and pbuffers, through the GLX 1.3 names and the SGIX names.

#include "glx_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr int kWidth = 32;
constexpr int kHeight = 16;

class Drawables : public GlxTest {
protected:
    Pixmap newPixmap() const {
        return XCreatePixmap(display, DefaultRootWindow(display), kWidth, kHeight, 24);
    }

    unsigned query(GLXDrawable drawable, int attribute) const {
        unsigned value = kUntouched;
        glXQueryDrawable(display, drawable, attribute, &value);
        return value;
    }
};

/// One set of names for the same operations.
struct Names {
    const char* title;
    const ConfigNames* configs;
    decltype(&glXCreateNewContext) createContext;
    decltype(&glXMakeContextCurrent) makeCurrent;
    GLXPixmap (*createPixmap)(Display*, GLXFBConfig, Pixmap);
    decltype(&glXDestroyPixmap) destroyPixmap;
    GLXPbuffer (*createPbuffer)(Display*, GLXFBConfig);
    decltype(&glXDestroyPbuffer) destroyPbuffer;
    decltype(&glXQueryDrawable) query;
    decltype(&glXSelectEvent) selectEvent;
    decltype(&glXGetSelectedEvent) getSelectedEvent;
};

constexpr Names kGlx13Names = {
    "Glx13",
    &kGlx13ConfigNames,
    glXCreateNewContext,
    glXMakeContextCurrent,
    [](Display* dpy, GLXFBConfig config, Pixmap pixmap) {
        return glXCreatePixmap(dpy, config, pixmap, nullptr);
    },
    glXDestroyPixmap,
    [](Display* dpy, GLXFBConfig config) {
        const int size[] = {GLX_PBUFFER_WIDTH, kWidth, GLX_PBUFFER_HEIGHT, kHeight, None};
        return glXCreatePbuffer(dpy, config, size);
    },
    glXDestroyPbuffer,
    glXQueryDrawable,
    glXSelectEvent,
    glXGetSelectedEvent,
};

constexpr Names kSgixNames = {
    "Sgix",
    &kSgixConfigNames,
    glXCreateContextWithConfigSGIX,
    glXMakeCurrentReadSGI,
    glXCreateGLXPixmapWithConfigSGIX,
    glXDestroyGLXPixmap,
    [](Display* dpy, GLXFBConfig config) {
        return glXCreateGLXPbufferSGIX(dpy, config, kWidth, kHeight, nullptr);
    },
    glXDestroyGLXPbufferSGIX,
    glXQueryGLXPbufferSGIX,
    glXSelectEventSGIX,
    glXGetSelectedEventSGIX,
};

/// One drawable of each kind on the headless server, and a context that is not current yet.
class EveryDrawable : public Drawables, public testing::WithParamInterface<const Names*> {
protected:
    void SetUp() override {
        connectToHeadless();
        config = usualConfig(*api.configs);
        context = api.createContext(display, config, GLX_RGBA_TYPE, nullptr, True);
        const XOwned<XVisualInfo> visual(api.configs->visual(display, config));
        xWindow = createWindow(display, {0, 0, kWidth, kHeight}, visual.get());
        xPixmap = newPixmap();
        window = glXCreateWindow(display, config, xWindow, nullptr);
        pixmap = api.createPixmap(display, config, xPixmap);
        pbuffer = api.createPbuffer(display, config);
    }

    void TearDown() override {
        api.makeCurrent(display, None, None, nullptr);
        glXDestroyContext(display, context);
        glXDestroyWindow(display, window);
        api.destroyPixmap(display, pixmap);
        api.destroyPbuffer(display, pbuffer);

        EXPECT_THAT(errors.take(display), IsEmpty());
        EXPECT_EQ(query(pixmap, GLX_WIDTH), kUntouched);
        EXPECT_EQ(query(pbuffer, GLX_WIDTH), kUntouched);
        EXPECT_THAT(errors.take(display), SizeIs(2));
    }

    const Names& api = *GetParam();
    GLXFBConfig config = nullptr;
    GLXContext context = nullptr;
    Window xWindow = None;
    Pixmap xPixmap = None;
    GLXDrawable window = None;
    GLXDrawable pixmap = None;
    GLXDrawable pbuffer = None;
};

TEST_P(EveryDrawable, KeepsItsOwnPixelsAndCanBeReadWhileAnotherIsDrawn) {
    for (const auto& [drawable, color] :
         {std::pair(window, kRed), {pixmap, kGreen}, {pbuffer, kBlue}}) {
        ASSERT_TRUE(api.makeCurrent(display, drawable, drawable, context));
        clearTo(color);
        glFinish();
    }
    EXPECT_EQ(readImage(display, xWindow).count(kRed), kWidth * kHeight);
    EXPECT_EQ(readImage(display, xPixmap).count(kGreen), kWidth * kHeight);

    ASSERT_TRUE(api.makeCurrent(display, window, pbuffer, context));
    EXPECT_EQ(glXGetCurrentDrawable(), window);
    EXPECT_EQ(glXGetCurrentReadDrawable(), pbuffer);
    EXPECT_EQ(readPixel(), kBlue);
    glCopyPixels(0, 0, 4, 4, GL_COLOR);
    glFinish();
    const Image image = readImage(display, xWindow);
    EXPECT_EQ(image.count(kBlue), 4 * 4);
    EXPECT_EQ(image.at(4, 4), kRed);
}

TEST_P(EveryDrawable, ReportsItsAttributesAndEventMask) {
    for (const GLXDrawable drawable : {window, pixmap, pbuffer}) {
        const std::pair<int, unsigned> attributes[] = {
            {GLX_WIDTH, kWidth},
            {GLX_HEIGHT, kHeight},
            {GLX_FBCONFIG_ID, attributeOf(config, GLX_FBCONFIG_ID)},
            {GLX_PBUFFER_WIDTH, kUntouched}};
        for (const auto& [attribute, expected] : attributes) {
            unsigned value = kUntouched;
            api.query(display, drawable, attribute, &value);
            EXPECT_EQ(value, expected) << attribute;
        }
        unsigned long mask = ~0UL;
        api.selectEvent(display, drawable, GLX_PBUFFER_CLOBBER_MASK);
        api.getSelectedEvent(display, drawable, &mask);
        EXPECT_EQ(mask, GLX_PBUFFER_CLOBBER_MASK);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, EveryDrawable, testing::Values(&kGlx13Names, &kSgixNames),
                         [](const auto& test) { return test.param->title; });

TEST_F(Drawables, AnXPixmapKeepsOneGlxPixmapUntilThatIsDestroyed) {
    connectIndirect();
    GLXFBConfig config = usualConfig();
    const XOwned<XVisualInfo> info = visualOf(config);
    const Pixmap pixmap = newPixmap();
    takeLog();

    const GLXPixmap first = glXCreateGLXPixmap(display, info.get(), pixmap);
    EXPECT_EQ(glXCreatePixmap(display, config, pixmap, nullptr), first);
    EXPECT_THAT(takeLog(),
                ElementsAre(glxRequest(glx::kCreateGLXPixmap,
                                       WireBytes().u32(0, info->visualid, pixmap, first))));
    EXPECT_NE(glXCreatePixmap(display, config, newPixmap(), nullptr), first);
    glXDestroyGLXPixmap(display, first);
    EXPECT_NE(glXCreateGLXPixmap(display, info.get(), pixmap), first);
}

TEST_F(Drawables, AnUnfitConfigurationGivesNone) {
    connectWithConfigs({{{GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT}}});
    XVisualInfo info = visual(1);
    GLXFBConfig pbufferOnly = glXGetFBConfigFromVisualSGIX(display, &info);
    takeLog();
    for (GLXFBConfig config : {pbufferOnly, GLXFBConfig()}) {
        EXPECT_EQ(glXCreateWindow(display, config, 1, nullptr), None);
        EXPECT_EQ(glXCreatePixmap(display, config, 1, nullptr), None);
    }
    EXPECT_EQ(glXCreatePbuffer(display, nullptr, nullptr), None);
    EXPECT_EQ(glXCreateGLXPbufferSGIX(display, nullptr, 1, 1, nullptr), None);
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(Drawables, APbufferTakesTenAttributesAtMost) {
    connectIndirect();
    GLXFBConfig config = usualConfig();
    const std::vector<int> endless(20, GLX_PBUFFER_WIDTH);
    server().onGlx(glx::kCreatePbuffer, Action::swallow());
    takeLog();

    const GLXPbuffer id = glXCreatePbuffer(display, config, endless.data());
    const WireBytes fields = WireBytes().u32(0, attributeOf(config, GLX_FBCONFIG_ID), id, 10);
    EXPECT_THAT(takeLog(), ElementsAre(glxRequest(glx::kCreatePbuffer,
                                                  WireBytes(fields).raw(endless.data(), 80))));
}

TEST_F(Drawables, OlderServersGetSgixRequestsAndOnlyTheQorServerIsWaitedFor) {
    for (const bool qor : {true, false}) {
        connectIndirect({.vendor = qor ? kQorVendor : kOtherVendor, .glxMinorVersion = 2});
        GLXFBConfig config = usualConfig();
        const int configId = attributeOf(config, GLX_FBCONFIG_ID);
        const Pixmap xPixmap = newPixmap();
        server().onVendor(glx::kChangeDrawableAttributesSGIX,
                          qor ? Action::reply() : Action::swallow());
        takeLog();

        int attributes[] = {GLX_PRESERVED_CONTENTS, True, None};
        const GLXPixmap pixmap = glXCreatePixmap(display, config, xPixmap, nullptr);
        const GLXPbuffer pbuffer = glXCreateGLXPbufferSGIX(display, config, 5, 6, attributes);
        glXSelectEvent(display, pbuffer, 0xF'0000'0007);
        EXPECT_EQ(query(pbuffer, GLX_HEIGHT), 6U);
        glXDestroyPbuffer(display, pbuffer);
        glXDestroyPixmap(display, pixmap);

        const int kind = qor ? glx::kVendorPrivateWithReply : glx::kVendorPrivate;
        EXPECT_THAT(
            takeLog(),
            ElementsAre(vendorRequest(kind, glx::kCreateGLXPixmapWithConfigSGIX,
                                      WireBytes().u32(0, configId, xPixmap, pixmap)),
                        vendorRequest(kind, glx::kCreateGLXPbufferSGIX,
                                      WireBytes().u32(0, configId, pbuffer, 5, 6,
                                                      GLX_PRESERVED_CONTENTS, True)),
                        vendorRequest(kind, glx::kChangeDrawableAttributesSGIX,
                                      WireBytes().u32(pbuffer, GLX_EVENT_MASK, 7)),
                        vendorRequest(glx::kVendorPrivateWithReply, glx::kGetDrawableAttributesSGIX,
                                      WireBytes().u32(pbuffer)),
                        vendorRequest(kind, glx::kDestroyGLXPbufferSGIX, WireBytes().u32(pbuffer)),
                        glxRequest(glx::kDestroyPixmap, WireBytes().u32(pixmap))));
    }
}

TEST_F(Drawables, WhatTheQorServerRefusesGivesNoneAndLeavesNoRecord) {
    connectIndirect({.glxMinorVersion = 2});
    GLXFBConfig config = usualConfig();
    const Pixmap pixmap = newPixmap();
    server().onGlx(glx::kVendorPrivateWithReply, refusal());
    EXPECT_EQ(glXCreatePixmap(display, config, pixmap, nullptr), None);
    EXPECT_EQ(glXCreateGLXPbufferSGIX(display, config, 1, 1, nullptr), None);
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch, BadMatch));

    server().clearScripts();
    EXPECT_EQ(query(glXCreatePixmap(display, config, pixmap, nullptr), GLX_WIDTH), kWidth);
}

TEST_F(Drawables, AnAttributeReplyIsReadWithinItsLength) {
    connectIndirect();
    WireBytes pairs;
    for (int unknown = 1; unknown <= 20; ++unknown) pairs.u32(unknown, unknown);
    pairs.u32(GLX_LARGEST_PBUFFER, True, GLX_PBUFFER_WIDTH, 77, GLX_FBCONFIG_ID, 0x7fffffff);

    for (const auto& [count, width] : {std::pair(23U, 77U), {UINT32_MAX, 77}, {21, 0}}) {
        server().onGlx(glx::kGetDrawableAttributes, Action::reply(WireBytes().u32(count), pairs));
        EXPECT_EQ(query(1, GLX_WIDTH), width);
        EXPECT_EQ(query(1, GLX_LARGEST_PBUFFER), True);
        EXPECT_EQ(query(1, GLX_PRESERVED_CONTENTS), False);
        EXPECT_EQ(query(1, GLX_FBCONFIG_ID), kUntouched);
    }
}

}  // namespace
}  // namespace qor::test
