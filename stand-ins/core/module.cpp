// The drawing core module's entry point and operations. docs/stand-ins.md tells how it works.

#include <GL/glx.h>

#include "core/read_pixels.h"
#include "core/relay_tables.h"
#include "core/screen_context.h"
#include "glcore/core_module.h"
#include "state/attrib_stack.h"

namespace qor {

// One screen's side of a GLX drawable. The canvas is shared because `bindDrawables` hands it to
// contexts too, so deleting this need not end it.
struct CoreDrawable {
    const GlxDrawable& record;
    std::shared_ptr<core::Canvas> canvas;
    // Set through `markDrawableDestroyed`. It spares `isDrawableGone` the question to the server.
    bool destroyed = false;
    float videoResizeFactor = 1;
};

namespace core {
namespace {

// Zero is success for the operations that return these, the reverse of `glcInit`, where false is
// the refusal.
constexpr int kDone = 0;
constexpr int kRefused = 1;

struct RelayScreen : CoreScreen {
    standin::StandInDisplay display;
    // Canvases refer to it without keeping it alive, so they must all be gone before the screen is
    // destroyed.
    std::unique_ptr<RelayConnection> connection;  ///< It owns the canvases.
};

// The cast holds only for screens that `initScreen` made.
RelayScreen& relayScreenOf(CoreScreen* screen) { return *static_cast<RelayScreen*>(screen); }

/// A screen shares with the same screen of another context, and with none of its own chain.
const ServerContext* rendererToShare(OglContext* share, const GlxScreenRecord& screen) {
    if (!share) return nullptr;
    // Matches by screen number, not by place in the chain. If the other chain has no context on
    // this screen, the new one shares with nobody.
    for (const ScreenContext* other : chainOf(screenContextOf(share))) {
        if (recordOf(other).screen == screen.screen) return other->renderer.get();
    }
    return nullptr;
}

// Builds one screen's context on a connection of its own. Until the release at the end, `context`
// owns everything, so a failed step frees what came before it, and `record` gets its tables only
// when nothing more can be refused.
OglContext* createContext(GlxContextHeader* record, GlxFBConfig* config, GlxScreenRecord* screen,
                          OglContext* share, bool /*multiScreen*/, ClientState* clientState,
                          ClientAttribStack*, GLenum*, void**, int renderType, uint16_t, bool) {
    // One target serves all contexts, since it holds no state and finds the screen from the `gc`
    // it is given.
    static constinit DrawTarget target{
        [](const DrawTarget*, OglContext* gc) { swapBuffers(screenContextOf(gc)); }};

    auto context = std::make_unique<ScreenContext>();
    context->connection =
        RelayConnection::open(relayScreenOf(screen->coreScreen).display.realServerName);
    if (!context->connection) return nullptr;
    context->renderer = ServerContext::create(*context->connection, *config, renderType,
                                              rendererToShare(share, *screen));
    if (!context->renderer) return nullptr;
    // Without a back buffer, drawing goes to the front from the start. With one, this stays false
    // until `drawBuffer` sees a mode that may reach the front.
    context->mayDrawToFront = !config->doubleBuffer;

    record->procTable = &relayProcTable;
    record->primTable = &relayPrimTable;
    // Assigns the `OglContext` base alone. Base members that are not named here go back to their
    // defaults, so setting one before this statement would be lost.
    static_cast<OglContext&>(*context) = {
        .primTable = record->primTable,
        .procTable = record->procTable,
        .glxContext = record,
        .clientState = clientState,
        .drawTarget = &target,
        .extensionBits = kTriangleListExtension | kMultitextureExtension,
        .textureUnitCount = kMaxTextureUnits,
        .execFlag = true,
        .activeFlag = true,
    };
    // The caller holds it from here on, and `destroyContext` deletes it.
    return context.release();
}

int bindDrawables(OglContext* gc, OglContext* previous, GlxDrawable* draw, GlxDrawable* read,
                  uint16_t /*hashSlot*/) {
    // Without a `gc` this is an unbinding: `previous`, which must then be there, gives up its
    // canvases.
    if (!gc) return bindCanvases(screenContextOf(previous), {}) ? kDone : kRefused;
    // A null `read` means that the context reads from the drawable it draws to.
    const Canvases canvases{draw->coreDrawable->canvas, (read ? read : draw)->coreDrawable->canvas};
    return bindCanvases(screenContextOf(gc), canvases) ? kDone : kRefused;
}

void installContextOperations(GlxScreenRecord& core) {
    core.createContext = createContext;
    core.bindDrawables = bindDrawables;
    core.bindContext = [](OglContext*, OglContext*) { return kDone; };
    core.destroyContext = [](OglContext* gc) { delete &screenContextOf(gc); };
    core.copyContext = [](OglContext*, OglContext*, unsigned long) { return kRefused; };
    core.setPostHooks = setPostHooks;
}

CoreDrawable* createDrawable(CoreScreen* coreScreen, int, int, unsigned, unsigned,
                             GlxDrawable* record, DrawableKind kind, void**) {
    RelayScreen& screen = relayScreenOf(coreScreen);
    auto canvas = std::make_shared<Canvas>(
        *screen.connection, screen.display.column(standin::screenOfDrawable(record->xid)),
        standin::realDrawable(record->xid), kind == DrawableKind::Window, *record->fbConfig);
    // This first `followTarget` makes the surface that `show` relies on. If the target is already
    // gone there is none, and the drawable is refused.
    return canvas->followTarget() ? new CoreDrawable{*record, std::move(canvas)} : nullptr;
}

/// The server swaps only in the name of a context, so one is made for the occasion.
int swapWithoutContext(const CoreDrawable& drawable) {
    const GlxDrawable& record = drawable.record;
    const auto connection = RelayConnection::open(
        relayScreenOf(record.screenRecord->coreScreen).display.realServerName);
    if (!connection) return kRefused;
    const auto context =
        ServerContext::create(*connection, *record.fbConfig, GLX_RGBA_TYPE, nullptr);
    if (!context || !context->bind({drawable.canvas, drawable.canvas})) return kRefused;

    context->swapBuffers();
    // `show` copies the front buffer, so it comes after the swap. There is no chain to take the
    // reach from, so the records give it: of screens 0, 1 and 2, the first is leftmost, the last
    // rightmost and the middle neither, while a lone screen 0 is both and covers the whole
    // drawable.
    drawable.canvas->show({.leftmost = standin::screenOfDrawable(record.xid) == 0,
                           .rightmost = !record.nextScreenDrawable});
    return kDone;
}

void installDrawableOperations(GlxScreenRecord& core) {
    core.createDrawable = createDrawable;
    core.destroyDrawable = [](CoreDrawable* drawable, CoreScreen*) { delete drawable; };
    core.isDrawableGone = [](CoreDrawable* drawable, unsigned) {
        // The flag is tested first; only an unmarked drawable costs a round trip.
        return drawable->destroyed || !drawable->canvas->targetExists();
    };
    core.markDrawableDestroyed = [](CoreDrawable* drawable, bool destroyed) {
        drawable->destroyed = destroyed;
    };
    core.swapBuffers = core.plainSwapBuffers = [](CoreDrawable* drawable, OglContext* gc) {
        if (!gc) return swapWithoutContext(*drawable);
        swapBuffers(screenContextOf(gc));
        return kDone;
    };
    core.getTransparentIndex = [](CoreDrawable*, CoreDrawable*, int*) { return false; };
    core.videoResize = [](CoreDrawable* drawable, OglContext*, float factor) {
        drawable->videoResizeFactor = factor;
    };
    core.getVideoResize = [](CoreDrawable* drawable) { return drawable->videoResizeFactor; };
}

void installChainOperations(GlxScreenRecord& core) {
    // Contexts must be linked from the head onwards, because each takes its position from the one
    // before. Linking B after A, then C after B, leaves A without the right end, C without the
    // left and B without either, so that their shares meet without overlapping.
    core.linkScreenContext = [](OglContext* gc, OglContext*, OglContext* previous) {
        gc->chainPosition = static_cast<int16_t>(previous->chainPosition + 1);
        screenContextOf(previous).reach.rightmost = false;
        screenContextOf(gc).reach.leftmost = false;
    };
    core.unlinkScreenContext = [](OglContext*, OglContext*) {};
    core.attachWorkerThread = [](OglContext*, CoreDrawable*, unsigned, unsigned) {};
    core.prepareShare = [](OglContext*) {};
    core.exportListNames = [](OglContext*, XiIdRange**) {};
    core.readScreenPixels = readScreenPixels;

    core.renderSwitchBindThread = [](CoreDrawable*, OglContext*) {};
    // The server's side of a dormant screen has never fallen behind.
    core.renderSwitchCopyState = [](OglContext* oldPrimary, OglContext* gc) {
        // The new primary takes over the old one's client state, and a failure to copy it is
        // recorded as an error on the new one.
        recordError(*gc->clientState, copyClientState(*oldPrimary->clientState, *gc->clientState));
    };
    core.renderSwitchSetMode = [](OglContext*, bool, TableVariable<ProcTable>*,
                                  TableVariable<PrimTable>*) {};
    core.renderSwitchFinish = [](OglContext* gc, OglContext* oldPrimary) {
        ScreenContext& screen = screenContextOf(gc);
        // Just the context that is now primary takes over; for the others there is nothing to
        // finish.
        if (isPrimary(screen)) takeOver(screen, screenContextOf(oldPrimary));
    };
}

// The display is looked up and the connection opened before `record` is touched, so a null result
// leaves its operations as they were.
CoreScreen* initScreen(GlxScreenRecord* record, const char* deviceIdentifier, const char*, int,
                       unsigned, int) {
    const auto display = standin::StandInDisplay::of(record->display);
    auto connection = display ? RelayConnection::open(display->realServerName) : nullptr;
    if (!connection) return nullptr;

    installContextOperations(*record);
    installDrawableOperations(*record);
    installChainOperations(*record);
    // Deleted as the `RelayScreen` it was allocated as, which closes the connection too.
    record->destroyScreen = [](CoreScreen* screen) { delete &relayScreenOf(screen); };
    return new RelayScreen{{record, deviceIdentifier}, *display, std::move(connection)};
}

}  // namespace
}  // namespace core

int glcInit(ScreenInitFunction* screenInit, int version, TableVariable<ProcTable>*,
            TableVariable<PrimTable>*, bool, int (*)(mutex_t*, int, void*), int (*)(mutex_t*),
            int (*)(mutex_t*), uint32_t (*)(), int, int) {
    // On a version mismatch `screenInit` is left unwritten, so the caller must look at the result
    // first.
    if (version != kCoreInterfaceVersion) return false;
    *screenInit = core::initScreen;
    return true;
}

}  // namespace qor
