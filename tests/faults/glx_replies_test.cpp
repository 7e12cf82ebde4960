// Damaged replies to the requests of the glX functions.

#include "faults/reply_campaign.h"

#include <X11/Xproto.h>
#include <X11/extensions/panoramiXproto.h>

#include <cstring>

namespace qor::test {
namespace {

using W = WireBytes;

const Action kStandInsOwn = Action::forward();

// A damaged reply may leave a query without a string, which counts as 0 here because strlen must
// not be given null.
size_t lengthOf(const char* text) { return text ? std::strlen(text) : 0; }

/// Nonzero when a context could be created and could draw.
bool drawsOn(Display* display, XVisualInfo* visual, const Rect& place) {
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (!context) return false;
    const Window window = createWindow(display, place, visual);
    const bool current = glXMakeCurrent(display, window, context);
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(display, window);
    // Unbound first, since GLX puts off destroying a context that is still current. These calls
    // run even if the binding failed, so that the context doesn't outlive the run.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    return current;
}

// Operations that several tests share. Those that use `gl` need stageWithContext() beforehand,
// while startProgram does with stage(), as it brings its own connection and context.
class GlxReplies : public ReplyCampaign {
protected:
    /// All that a program does with what the set-up of a new display has learnt.
    const Operation startProgram = [this](Memory) -> int64_t {
        // A new connection in each run makes the set-up requests go out again. The fixture's
        // `display` has its set-up behind it.
        const XOwned<Display> owner = openDisplay(server().displayName());
        Display* own = owner.get();
        VisualAttributes wanted = usualVisual();
        wanted.push_back(None);
        const XOwned<XVisualInfo> visual(glXChooseVisual(own, 0, wanted.data()));

        int count = 0;
        const int anyConfig[] = {None};
        const XOwned<GLXFBConfig> configs(glXChooseFBConfig(own, 0, anyConfig, &count));
        if (configs && count > 0) XFree(glXGetVisualFromFBConfig(own, *configs));
        // The lengths go into the result, so that a string which differs after the recovery shows
        // up in run()'s comparison. Finding them also reads each string to its end.
        const size_t stringLengths = lengthOf(glXQueryServerString(own, 0, GLX_VENDOR)) +
                                     lengthOf(glXQueryServerString(own, 0, GLX_VERSION)) +
                                     lengthOf(glXQueryExtensionsString(own, 0));
        const bool draws = visual && drawsOn(own, visual.get(), kPlace);
        // Checked here because run() itself looks at the fixture's `display` and not at this
        // connection.
        expectInStep(own);
        // Zero stands for a set-up that can't draw, and run() rejects a row whose well-formed
        // reply leads to zero with nothing written.
        return draws ? static_cast<int64_t>(stringLengths) + count : 0;
    };

    GLXFBConfig config() { return glXGetFBConfigFromVisualSGIX(display, gl->visual.get()); }

    // The header announces 5 attributes, and 5 pairs follow, which is 10 words or 40 bytes. The
    // two numbers must agree for the reply to count as well-formed.
    static Action drawableAttributes() {
        return Action::reply(W().u32(5), W().u32(GLX_WIDTH, 8, GLX_HEIGHT, 8, GLX_SCREEN, 0)
                                             .u32(GLX_FBCONFIG_ID, kConfigId, GLX_EVENT_MASK, 1));
    }

    /// Binds the context to `drawable` for a moment.
    bool visit(GLXDrawable drawable) {
        const bool bound = glXMakeCurrent(display, drawable, gl->context);
        glXSwapBuffers(display, drawable);
        // The call stands before `&& bound` on purpose: the other way round, a failed binding
        // would skip it, and the next run would not start with gl->window current.
        return glXMakeCurrent(display, gl->window, gl->context) && bound;
    }
};

TEST_F(GlxReplies, SetUpOfAWall) {
    // With two screens the set-up has PanoramiX replies to digest too. The capacity is 0 in each
    // row, since startProgram leaves the guarded memory alone.
    stage({.screens = 2});
    run({
        {opcode(glx::kQueryVersion), kStandInsOwn, 0, startProgram},
        {opcode(glx::kQueryServerString), kStandInsOwn, 0, startProgram},
        {opcode(glx::kGetVisualConfigs), visualConfigs(), 0, startProgram},
        {opcode(glx::kGetFBConfigs), fbConfigs(), 0, startProgram},
        {vendorCode(glx::kScreenDrawables), kStandInsOwn, 0, startProgram},
        {panoramiXOpcode(X_PanoramiXQueryVersion), kStandInsOwn, 0, startProgram},
        {panoramiXOpcode(X_PanoramiXGetState), kStandInsOwn, 0, startProgram},
        {panoramiXOpcode(X_PanoramiXGetScreenCount), kStandInsOwn, 0, startProgram},
        {panoramiXOpcode(X_PanoramiXGetScreenSize), kStandInsOwn, 0, startProgram},
    });
}

TEST_F(GlxReplies, SetUpOfOlderServers) {
    // No extensions are named, so stage() fills in its default list. That offers
    // GLX_SGIX_fbconfig, through which a GLX 1.2 server can still be asked for its configs.
    stage({.directAccess = false, .glxMinorVersion = 2});
    run({
        {opcode(glx::kQueryServerString), kStandInsOwn, 0, startProgram},
        {vendorCode(glx::kGetFBConfigsSGIX), fbConfigs(), 0, startProgram},
    });
    // A list given here replaces the default one, so this server offers no GLX_SGIX_fbconfig and
    // the visual configs have to do.
    stage({.glxMinorVersion = 2, .glxExtensions = "GLX_EXT_visual_info"});
    run({{opcode(glx::kGetVisualConfigs), visualConfigs(), 0, startProgram}});
}

TEST_F(GlxReplies, IndirectContexts) {
    stageWithContext({.directAccess = false});
    const Window window = gl->window;
    const Window overlay = createWindow(display, kPlace, &overlayVisual);
    // The third column is the number of bytes that the operation may write to the caller's memory:
    // none for a mere binding, one unsigned for an attribute, one long for an event mask.
    run({
        {opcode(glx::kMakeCurrent), contextTag(), 0,
         resultOf(glXMakeCurrent, display, window, gl->context)},
        {opcode(glx::kMakeContextCurrent), contextTag(), 0,
         resultOf(glXMakeContextCurrent, display, window, overlay, gl->context)},
        {opcode(glx::kGetDrawableAttributes), drawableAttributes(), sizeof(unsigned),
         into(glXQueryDrawable, display, window, GLX_FBCONFIG_ID)},
        {opcode(glx::kGetDrawableAttributes), drawableAttributes(), sizeof(long),
         into(glXGetSelectedEvent, display, window)},
        {vendorCode(glx::kGetVideoResize), kStandInsOwn, sizeof(float),
         into(glXGetVideoResizeQOR, display, window)},
        {vendorCode(glx::kTransparentIndex), Action::reply(W().u32(True, 7)), sizeof(unsigned),
         into(glXGetTransparentIndexQOR, display, overlay, window)},
    });
}

TEST_F(GlxReplies, VendorFormsOfAnOlderServer) {
    constexpr uint32_t kMakeCurrentReadSGI = 0x10001;
    stageWithContext({.directAccess = false, .glxMinorVersion = 2});
    const Window window = gl->window;
    // The depth is taken from the visual, because X and GLX demand that a pixmap and the config it
    // is used with agree in it.
    const Pixmap pixmap = XCreatePixmap(display, window, 8, 8, gl->visual->depth);
    const auto createContext = [this](Memory) {
        GLXContext context =
            glXCreateContextWithConfigSGIX(display, config(), GLX_RGBA_TYPE, nullptr, False);
        glXDestroyContext(display, context);
        return context != nullptr;
    };
    // Returns whether there is an ID and not the ID itself: each run may get a new one, and run()
    // expects the same result from each well-formed run.
    const auto createPixmap = [=, this](Memory) {
        const GLXPixmap id = glXCreateGLXPixmapWithConfigSGIX(display, config(), pixmap);
        glXDestroyPixmap(display, id);
        return id != None;
    };
    const auto createPbuffer = [this](Memory) {
        const GLXPbuffer id = glXCreateGLXPbufferSGIX(display, config(), 8, 8, nullptr);
        glXDestroyGLXPbufferSGIX(display, id);
        return id != None;
    };
    // The functions without a result are followed by `true`, since a zero with nothing written
    // would pass for a row without effect.
    run({
        {vendorCode(kMakeCurrentReadSGI), contextTag(), 0,
         resultOf(glXMakeCurrentReadSGI, display, window, pixmap, gl->context)},
        {vendorCode(glx::kGetDrawableAttributesSGIX), drawableAttributes(), sizeof(unsigned),
         into(glXQueryGLXPbufferSGIX, display, window, GLX_WIDTH)},
        {vendorCode(glx::kCreateContextWithConfigSGIX), Action::reply(), 0, createContext},
        {vendorCode(glx::kCreateGLXPixmapWithConfigSGIX), Action::reply(), 0, createPixmap},
        {vendorCode(glx::kCreateGLXPbufferSGIX), Action::reply(), 0, createPbuffer},
        {vendorCode(glx::kDestroyGLXPbufferSGIX), Action::reply(), 0,
         [=, this](Memory) { return glXDestroyGLXPbufferSGIX(display, window), true; }},
        {vendorCode(glx::kChangeDrawableAttributesSGIX), Action::reply(), 0,
         [=, this](Memory) { return glXSelectEventSGIX(display, window, 0), true; }},
    });
}

TEST_F(GlxReplies, DirectContexts) {
    static constexpr int kListBase = 100;
    static constexpr int kGlyphs = 3;
    stageWithContext({});
    // With base 100 and 3 glyphs, lists 100 to 102 are to be filled. A damaged reply must not lead
    // the client on to 103.
    tracing::onCall("NewList", [](const Call& call) {
        EXPECT_LT(call.args[0].as<int>(), kListBase + kGlyphs) << "a list of the application's";
    });
    // Reads the bitmap as a renderer would, for the sanitizer to see.
    tracing::onCall("Bitmap", [](Call& call) {
        // Rows of a bitmap are padded to 32 bits: a width of 9 gives 40 / 32 * 4 = 4 bytes, and
        // one of 33 gives 64 / 32 * 4 = 8.
        const size_t rowSize = (call.args[0].as<size_t>() + 31) / 32 * 4;
        call.keep(call.args[6].as<const void*>(), rowSize * call.args[1].as<size_t>());
    });
    // The font is loaded once, when the lambda is made, and each run uses it again. The result is
    // the number of glyphs drawn.
    const auto useFont = [font = XLoadFont(display, "fixed")](Memory) {
        glXUseXFont(font, 'A', kGlyphs, kListBase);
        return std::ranges::count(takeCommands(), "Bitmap", &Call::name);
    };
    const auto usePbuffer = [this](Memory) {
        const GLXPbuffer pbuffer = glXCreatePbuffer(display, config(), nullptr);
        const bool bound = visit(pbuffer);
        glXDestroyPbuffer(display, pbuffer);
        return bound;
    };
    run({
        {vendorCode(glx::kGlyphs), kStandInsOwn, 0, useFont},
        {vendorCode(glx::kDirectWaitX), kStandInsOwn, 0, [](Memory) { return glXWaitX(), true; }},
        {opcode(glx::kGetDrawableAttributes), drawableAttributes(), 0, usePbuffer},
    });
}

TEST_F(GlxReplies, DrawablesOfAWall) {
    stageWithContext({.screens = 8});  // More than the reply's header has room for.
    const Window window = createWindow(display, kPlace, gl->visual.get());
    const auto useGlxWindow = [=, this](Memory) {
        const GLXWindow glxWindow = glXCreateWindow(display, config(), window, nullptr);
        // Without a GLXWindow the visit is left out, as GLX takes no context together with the
        // drawable None.
        const bool bound = glxWindow && visit(glxWindow);
        // Each run has to give up its GLXWindow, because the next one makes another for the same X
        // window.
        glXDestroyWindow(display, glxWindow);
        return bound;
    };
    run({{vendorCode(glx::kScreenDrawables), kStandInsOwn, 0, useGlxWindow}});
}

}  // namespace
}  // namespace qor::test
