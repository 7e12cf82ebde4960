// The life of a directly drawn drawable, and what the core module does for it.

#include "tracing/tracing_fixture.h"

#include "glcore/drawable.h"

namespace qor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::Property;

class DirectDrawables : public TracingTest {
protected:
    void SetUp() override { start(); }

    // Position and size are four different numbers, so a mix-up of them would show in the
    // arguments of createDrawable.
    Window newWindow() { return createWindow(display, {10, 100, 30, 20}, gl->visual.get()); }

    /// A window that has a record, and is not current.
    Window visitedWindow() {
        // The first binding makes the module create the drawable, and the second makes it idle
        // again. The calls of both are thrown away, so that a test sees just what it causes
        // itself.
        const Window window = newWindow();
        EXPECT_TRUE(bind(window));
        gl->makeCurrent();
        takeOperations();
        return window;
    }

    // With `read` left at None the binding is expected to succeed on `draw` alone.
    bool bind(GLXDrawable draw, GLXDrawable read = None) {
        return glXMakeContextCurrent(display, draw, read, gl->context);
    }

    // Derived from the visual of the window, so that what is made with it fits the context that
    // bind() uses.
    GLXFBConfig contextConfig() { return glXGetFBConfigFromVisualSGIX(display, gl->visual.get()); }

    GLXPbuffer newPbuffer(GLXFBConfig config) {
        const int size[] = {GLX_PBUFFER_WIDTH, 12, GLX_PBUFFER_HEIGHT, 34, None};
        return glXCreatePbuffer(display, config, size);
    }

    static auto destructionOf(XID drawable) { return isCall("destroyDrawable", {drawable}); }
};

TEST_F(DirectDrawables, EachKindIsRecognisedWithoutAnXErrorReachingTheApplication) {
    const auto newPixmap = [&] {
        return XCreatePixmap(display, gl->window, 5, 6, gl->visual->depth);
    };
    const Window window = newWindow();
    const GLXWindow glxWindow = glXCreateWindow(display, contextConfig(), window, nullptr);
    const GLXPbuffer pbuffer = newPbuffer(contextConfig());
    const Pixmap pixmap = newPixmap();
    const Pixmap barePixmap = newPixmap();
    // The id that the application sees and the one the module gets can differ. A GLX window is
    // reported as itself, but the module is given the X window beneath it. A GLX pixmap is
    // reported as the X pixmap. The bare pixmap, which went through no GLX creation call, reaches
    // the module as WindowWithAttributes, with the size it has on the server.
    const struct {
        GLXDrawable given;
        GLXDrawable reportedAsCurrent;
        std::vector<Value> creation;
    } cases[] = {
        {glxWindow, glxWindow, {window, DrawableKind::Window, 10, 100, 30, 20, true}},
        {pbuffer, pbuffer, {pbuffer, DrawableKind::Offscreen, 0, 0, 12, 34, false}},
        {glXCreatePixmap(display, contextConfig(), pixmap, nullptr),
         pixmap,
         {pixmap, DrawableKind::Offscreen, 0, 0, 5, 6, false}},
        {barePixmap,
         barePixmap,
         {barePixmap, DrawableKind::WindowWithAttributes, 0, 0, 5, 6, true}},
    };
    for (const auto& [given, reportedAsCurrent, creation] : cases) {
        EXPECT_TRUE(bind(given));
        EXPECT_THAT(takeOperations(), Contains(isCall("createDrawable", creation)));
        EXPECT_EQ(glXGetCurrentDrawable(), reportedAsCurrent);
    }

    // An id that was allocated but names no resource on the server. Finding that out costs a
    // failed request, whose error must stay hidden, whether the id is given for drawing or for
    // reading.
    const XID nothing = XAllocID(display);
    EXPECT_FALSE(bind(nothing));
    EXPECT_FALSE(bind(gl->window, nothing));
    EXPECT_THAT(errors.take(display), IsEmpty());

    // The same id in a request of the application's own must still give BadWindow.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, nothing, &attributes);
    EXPECT_THAT(errors.takeCodes(display), Contains(BadWindow)) << "the trap is still set";
}

TEST_F(DirectDrawables, OneThatTheModuleRefusesOrThatDoesNotFitTheContextIsNotBound) {
    // GLX_RED_SIZE is a minimum, so the configs returned have 10 bits of red or more. A pbuffer
    // made with one is expected not to fit the context.
    const int deeper[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RED_SIZE, 10, None};
    int count = 0;
    const XOwned<GLXFBConfig> configs(glXChooseFBConfig(display, 0, deeper, &count));
    ASSERT_GT(count, 0);
    EXPECT_FALSE(bind(newPbuffer(*configs)));

    tracing::setFailing("createDrawable");
    EXPECT_FALSE(bind(newWindow()));

    // Both attempts have to fail before the module is asked to bind anything, which leaves the
    // earlier binding in force.
    EXPECT_THAT(takeOperations(), Not(Contains(isNamed("bindDrawables"))));
    EXPECT_EQ(glXGetCurrentDrawable(), gl->window);
}

TEST_F(DirectDrawables, ThoseThatVanishedAreDestroyedByTheNextBinding) {
    const Window idle = visitedWindow();
    const Window read = visitedWindow();
    const Window next = visitedWindow();
    // One window is now current for drawing, another for reading, and `idle` for neither, so all
    // three situations are covered when they vanish together.
    ASSERT_TRUE(bind(gl->window, read));
    takeOperations();
    for (const Window window : {idle, read, gl->window}) tracing::setGone(window);

    ASSERT_TRUE(bind(next));

    // The pair being replaced goes first, drawing before reading, and the idle window after it,
    // although that one was visited before `read`. All three are destroyed ahead of the new
    // binding.
    EXPECT_THAT(takeOperations(),
                ElementsAre(destructionOf(gl->window), destructionOf(read), destructionOf(idle),
                            isNamed("bindDrawables"), isNamed("bindContext")));
}

TEST_F(DirectDrawables, OneThatVanishedWhileCurrentLastsUntilItIsReleased) {
    const GLXPbuffer pbuffer = newPbuffer(contextConfig());
    tracing::setGone(gl->window);
    glXDestroyPbuffer(display, pbuffer);  // This sweeps.
    glXSwapBuffers(display, gl->window);
    // The sweep found the window gone but spared it because it is current, so the swap still
    // reaches the module. The second argument is 1 for the current drawable and 0 for one that is
    // not.
    EXPECT_THAT(takeOperations(), ElementsAre(isCall("swapBuffers", {gl->window, 1})));

    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    EXPECT_THAT(takeOperations().back(), destructionOf(gl->window));
}

TEST_F(DirectDrawables, DestroyingOneWaitsWhileItIsCurrent) {
    const Pixmap pixmap = XCreatePixmap(display, gl->window, 5, 6, gl->visual->depth);
    const GLXPixmap glxPixmap = glXCreateGLXPixmap(display, gl->visual.get(), pixmap);
    const GLXPbuffer pbuffer = newPbuffer(contextConfig());
    // The pixmap is bound and then replaced by the pbuffer. Both are now known to the module, but
    // just the pbuffer is current.
    ASSERT_TRUE(bind(glxPixmap));
    ASSERT_TRUE(bind(pbuffer));
    takeOperations();

    glXDestroyGLXPixmap(display, glxPixmap);
    glXDestroyPbuffer(display, pbuffer);
    // The idle pixmap is destroyed at once, under the id of its X pixmap. The pbuffer is merely
    // marked, and its destruction follows when the next binding releases it.
    EXPECT_THAT(takeOperations(), ElementsAre(destructionOf(pixmap),
                                              isCall("markDrawableDestroyed", {pbuffer, true})));
    gl->makeCurrent();
    EXPECT_THAT(takeOperations(), Contains(destructionOf(pbuffer)));
}

TEST_F(DirectDrawables, SwapsGoToTheModuleForAnyDrawableThatItKnows) {
    const Window visited = visitedWindow();
    const GLXWindow glxWindow = glXCreateWindow(display, contextConfig(), visited, nullptr);
    const Window unknown = newWindow();
    // The swap of the unknown window goes to the server. It is swallowed there, since the request
    // itself is all that matters.
    server().onGlx(glx::kSwapBuffers, Action::swallow());
    takeLog();

    for (const GLXDrawable drawable : {gl->window, visited, glxWindow, unknown}) {
        glXSwapBuffers(display, drawable);
    }

    // Four swaps give three calls. The GLX window leads to the record of `visited`, so that window
    // appears twice, and `unknown` has no record and becomes a GLX request instead.
    EXPECT_THAT(takeOperations(), ElementsAre(isCall("swapBuffers", {gl->window, 1}),
                                              isCall("swapBuffers", {visited, 0}),
                                              isCall("swapBuffers", {visited, 0})));
    EXPECT_THAT(takeLog(), ElementsAre(glxRequest(glx::kSwapBuffers, WireBytes().u32(0, unknown))));
}

TEST_F(DirectDrawables, ASingleBufferedOneIsNotSwappedAtAll) {
    // Starts again with an attribute list that lacks GLX_DOUBLEBUFFER, for which glXChooseVisual
    // considers single-buffered visuals alone.
    start({}, {0, 0, 16, 16}, {GLX_RGBA});
    glXSwapBuffers(display, gl->window);
    EXPECT_THAT(takeOperations(), IsEmpty());
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(DirectDrawables, VideoResizeIsSetInTheModuleAndReadThereForTheCurrentOne) {
    const Window visited = visitedWindow();
    tracing::setResult("getVideoResize", 0.75);
    float ofCurrent = 0;
    float ofVisited = 0;

    glXVideoResizeQOR(display, gl->window, 0.5F);
    glXVideoResizeQOR(display, visited, 0.25F);
    glXGetVideoResizeQOR(display, gl->window, &ofCurrent);
    glXGetVideoResizeQOR(display, visited, &ofVisited);

    // Setting goes to the module for both windows, but reading does so just for the current one.
    // The module's 0.75 is returned for gl->window, while the question about `visited` goes to the
    // server and yields 1. The fractions are exact in binary, so comparing with == is sound.
    EXPECT_THAT(takeOperations(), ElementsAre(isCall("videoResize", {gl->window, 1, 0.5}),
                                              isCall("videoResize", {visited, 0, 0.25}),
                                              isCall("getVideoResize", {gl->window})));
    EXPECT_THAT(takeLog(), ElementsAre(Property(&WireRequest::vendorCode, glx::kGetVideoResize)));
    EXPECT_EQ(ofCurrent, 0.75F);
    EXPECT_EQ(ofVisited, 1);
}

TEST_F(DirectDrawables, TheModuleIsAskedForTheTransparentIndexOverOneOfThem) {
    gl.reset();
    connect({.glxExtensions = "GLX_QOR_get_transparent_index"});
    // After the header the reply is a run of 8-byte pairs, an attribute and then its value 4 bytes
    // on. Setting the value after each GLX_LEVEL to 1 turns all the configs into overlay ones.
    server().onGlx(glx::kGetFBConfigs, Action::rewrite([](WireBytes& reply) {
                       for (size_t pair = standin::kPacketSize; pair < reply.size(); pair += 8) {
                           if (reply.at(pair) == GLX_LEVEL) reply.set(pair + 4, 1);
                       }
                   }));
    server().onVendor(glx::kTransparentIndex, Action::reply(WireBytes().u32(true, 9)));
    VisualAttributes inOverlay = usualVisual();
    inOverlay.insert(inOverlay.end(), {GLX_LEVEL, 1});
    gl.emplace(display, Rect{0, 0, 16, 16}, inOverlay);
    const Window overlay = newWindow();
    const auto indexOver = [&](Window underlay) {
        unsigned index = 0;
        EXPECT_TRUE(glXGetTransparentIndexQOR(display, overlay, underlay, &index));
        return index;
    };

    EXPECT_EQ(indexOver(gl->window), 9U) << "the module doesn't know, so the server answers";
    // Installed after the first query, so that one found a module without an answer. From here the
    // module writes 42 through its third argument and returns true, which must win over the
    // server's 9.
    tracing::onCall("getTransparentIndex", [&](Call& call) {
        EXPECT_THAT(call.args, ElementsAre(overlay, gl->window, testing::_));
        *call.args[2].as<int*>() = 42;
        call.result = true;
    });
    EXPECT_EQ(indexOver(gl->window), 42U);
    // A new underlay was never bound, so the module has no record of it and is not asked. If it
    // were, the hook's check of the arguments would fail.
    EXPECT_EQ(indexOver(newWindow()), 9U);
    // The hook refers to local variables of this test and must be gone before they are.
    tracing::clearHooks();
}

}  // namespace
}  // namespace qor::test
