/*
 * Plays the core behind the GLX layer: its operations log their arguments through trace() and do
 * little else. glcInit() hands out initScreen(), which fills the screen record with the
 * operations, and these create the contexts and drawables that later calls get back. Creation asks
 * trace() for a verdict that is true unless a hook changes it, so a test can make it fail.
 * Population counts the objects that are alive.
 */
#include <atomic>

#include "context/client_context.h"
#include "tracing/module.h"

namespace qor {

// Holds its own copy of the XID and screen, so the later operations can log them without the
// GlxDrawable record.
struct CoreDrawable {
    XID xid;
    int screen;
    bool destroyed = false;
};

namespace test::tracing {
namespace {

constinit std::atomic<int> contextsCreated = 0;

// A null context is logged as 0, which is no context's number, since counting starts at 1.
int numberOf(OglContext* gc) { return gc ? contextOf(gc).number : 0; }
XID xidOf(const GlxDrawable* record) { return record ? record->xid : None; }

// The counter given here must also be given to destroy(), or the population no longer adds up.
template <typename T>
T* create(int Population::*kind, T object) {
    changePopulation(kind, +1);
    return new T(object);
}

template <typename T>
void destroy(int Population::*kind, T* object) {
    changePopulation(kind, -1);
    delete object;
}

/// Logs (share context, multiScreen, render type, screen count, sharedByApplication).
OglContext* createContext(GlxContextHeader* record, GlxFBConfig*, GlxScreenRecord* screen,
                          OglContext* share, bool multiScreen, ClientState* clientState,
                          ClientAttribStack*, GLenum*, void**, int renderType, uint16_t screenCount,
                          bool sharedByApplication) {
    const Value accepted =
        trace("createContext", screen->screen,
              {numberOf(share), multiScreen, renderType, screenCount, sharedByApplication}, true);
    // A refusal returns before anything is counted, numbered or written to the record, so the next
    // context still gets the next number.
    if (!accepted.as<bool>()) return nullptr;

    // The record gets the tables first, because the fields below copy them from it. Context and
    // record thus start with the same two tables.
    record->procTable = &tracingTable<ProcTable>();
    record->primTable = &tracingTable<PrimTable>();
    const OglContext fields{
        .primTable = record->primTable,
        .procTable = record->procTable,
        .glxContext = record,
        .clientState = clientState,
        .extensionBits = kTriangleListExtension | kMultitextureExtension,
        .arrayAvailability =
            kAttribArraysAvailable | kSecondaryColorArrayAvailable | kFogCoordArrayAvailable,
        .textureUnitCount = kMaxTextureUnits,
        .attribPointerLimit = kMaxVertexAttribs,
        .attribEnableLimit = kMaxVertexAttribs,
        .execFlag = true,
        .activeFlag = true,
    };
    // The lambda captures nothing, so it converts to the plain function pointer that the target
    // holds.
    const DrawTarget target{[](const DrawTarget*, OglContext* gc) { trace("swapTarget", gc, {}); }};
    Context* context =
        create(&Population::contexts, Context{fields, ++contextsCreated, screen->screen, target});
    // This can be set only now: create() copies the object to the heap, and the pointer must lead
    // to the target inside that copy, not to the local one.
    context->drawTarget = &context->target;
    return context;
}

void installContextOperations(GlxScreenRecord& core) {
    core.createContext = createContext;
    core.bindDrawables = [](OglContext* gc, OglContext* previous, GlxDrawable* draw,
                            GlxDrawable* read, uint16_t slot) {
        // When a context is released gc is null, and the previous one says whose call it is. One
        // of the two must be set, because Caller reads the screen from it.
        return trace("bindDrawables", gc ? gc : previous,
                     {numberOf(gc), numberOf(previous), xidOf(draw), xidOf(read), slot})
            .as<int>();
    };
    core.bindContext = [](OglContext* gc, OglContext* previous) {
        return trace("bindContext", gc ? gc : previous, {numberOf(gc), numberOf(previous)})
            .as<int>();
    };
    core.destroyContext = [](OglContext* gc) {
        // Logged before the deletion, since trace() needs the context's number and screen.
        trace("destroyContext", gc, {numberOf(gc)});
        // contextOf() restores the type that create() allocated. OglContext has no virtual
        // destructor, so deleting through it would be undefined.
        destroy(&Population::contexts, &contextOf(gc));
    };
    core.copyContext = [](OglContext* source, OglContext* destination, unsigned long mask) {
        return trace("copyContext", source, {numberOf(source), numberOf(destination), mask})
            .as<int>();
    };
    core.setPostHooks = setPostHooks;  // Logs whether each of the two is set.
}

/// Logs (XID, kind, x, y, width, height, whether it is grabbed).
CoreDrawable* createDrawable(CoreScreen* screen, int x, int y, unsigned width, unsigned height,
                             GlxDrawable* record, DrawableKind kind, void**) {
    const int index = screen->record->screen;
    const Value accepted =
        trace("createDrawable", index,
              {record->xid, kind, x, y, width, height, record->grab != nullptr}, true);
    // As with contexts, a refusal leaves the population unchanged.
    if (!accepted.as<bool>()) return nullptr;
    return create(&Population::drawables, CoreDrawable{record->xid, index});
}

// A drawable can be swapped or resized without a context; the call is then logged for the
// drawable's screen alone.
Caller callerOf(const CoreDrawable* drawable, OglContext* gc) {
    return gc ? Caller(gc) : Caller(drawable->screen);
}

void installDrawableOperations(GlxScreenRecord& core) {
    core.createDrawable = createDrawable;
    core.destroyDrawable = [](CoreDrawable* drawable, CoreScreen*) {
        trace("destroyDrawable", drawable->screen, {drawable->xid});
        destroy(&Population::drawables, drawable);
    };
    core.isDrawableGone = [](CoreDrawable* drawable, unsigned slot) {
        // The answer is the flag that markDrawableDestroyed() last set, false at first, unless a
        // hook gives another.
        return trace("isDrawableGone", drawable->screen, {drawable->xid, slot}, drawable->destroyed)
            .as<bool>();
    };
    core.markDrawableDestroyed = [](CoreDrawable* drawable, bool destroyed) {
        // Logged before the flag changes, so a hook that runs here still finds the old state.
        trace("markDrawableDestroyed", drawable->screen, {drawable->xid, destroyed});
        drawable->destroyed = destroyed;
    };
    // Both are logged as swapBuffers.
    core.swapBuffers = core.plainSwapBuffers = [](CoreDrawable* drawable, OglContext* gc) {
        return trace("swapBuffers", callerOf(drawable, gc), {drawable->xid, numberOf(gc)})
            .as<int>();
    };
    core.getTransparentIndex = [](CoreDrawable* overlay, CoreDrawable* underlay, int* index) {
        return trace("getTransparentIndex", overlay->screen, {overlay->xid, underlay->xid, index})
            .as<bool>();
    };
    core.videoResize = [](CoreDrawable* drawable, OglContext* gc, float factor) {
        trace("videoResize", callerOf(drawable, gc), {drawable->xid, numberOf(gc), factor});
    };
    core.getVideoResize = [](CoreDrawable* drawable) {
        return trace("getVideoResize", drawable->screen, {drawable->xid}, 1).as<float>();
    };
}

void installChainOperations(GlxScreenRecord& core) {
    core.linkScreenContext = [](OglContext* gc, OglContext* head, OglContext* previous) {
        // Each context comes one after its predecessor: if previous is at 4, gc gets 5. The
        // position is set before the call is logged, and previous must not be null. Unlinking
        // leaves the position as it is.
        gc->chainPosition = static_cast<int16_t>(previous->chainPosition + 1);
        trace("linkScreenContext", gc, {numberOf(gc), numberOf(head), numberOf(previous)});
    };
    core.unlinkScreenContext = [](OglContext* gc, OglContext* newHead) {
        trace("unlinkScreenContext", gc, {numberOf(gc), numberOf(newHead)});
    };
    core.attachWorkerThread = [](OglContext* gc, CoreDrawable* drawable, unsigned applicationSlot,
                                 unsigned workerSlot) {
        trace("attachWorkerThread", gc, {numberOf(gc), drawable->xid, applicationSlot, workerSlot});
    };
    core.prepareShare = [](OglContext* share) { trace("prepareShare", share, {numberOf(share)}); };
    core.exportListNames = [](OglContext* gc, XiIdRange** registry) {
        trace("exportListNames", gc, {numberOf(gc), registry});
    };
    core.readScreenPixels = [](OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                               GLenum format, GLenum type, void* pixels, bool forCopy) {
        trace("readScreenPixels", gc,
              {numberOf(gc), x, y, width, height, format, type, pixels, forCopy});
    };
}

void installRenderSwitchOperations(GlxScreenRecord& core) {
    core.renderSwitchBindThread = [](CoreDrawable* drawable, OglContext* gc) {
        trace("renderSwitchBindThread", gc, {drawable->xid, numberOf(gc)});
    };
    core.renderSwitchCopyState = [](OglContext* oldPrimary, OglContext* gc) {
        trace("renderSwitchCopyState", gc, {numberOf(oldPrimary), numberOf(gc)});
    };
    core.renderSwitchSetMode = [](OglContext* gc, bool oneOfSeveral, TableVariable<ProcTable>* proc,
                                  TableVariable<PrimTable>* prim) {
        trace("renderSwitchSetMode", gc, {numberOf(gc), oneOfSeveral, proc, prim});
    };
    core.renderSwitchFinish = [](OglContext* gc, OglContext* oldPrimary) {
        // Both flags of every context in the master's group follow the visibility of its screen: a
        // visible one gets true twice, a hidden one false twice. createContext() sets both to
        // true, so they can differ between screens only from here on. This happens before the call
        // is logged, so hooks see the new flags.
        for (const GlxClientContext& screen : screensOf(*recordOf(gc).masterContext)) {
            screen.renderContext->activeFlag = screen.screenVisible;
            screen.renderContext->execFlag = screen.screenVisible;
        }
        trace("renderSwitchFinish", gc, {numberOf(gc), numberOf(oldPrimary)});
    };
}

/// Logs (screen record, device identifier, device path, thread-hash size).
CoreScreen* initScreen(GlxScreenRecord* record, const char* deviceIdentifier,
                       const char* devicePath, int, unsigned threadHashSize, int) {
    // The operations are filled in before the verdict, so a hook on initScreen finds them in the
    // record, and they stay there even if the screen is refused.
    installContextOperations(*record);
    installDrawableOperations(*record);
    installChainOperations(*record);
    installRenderSwitchOperations(*record);
    record->destroyScreen = [](CoreScreen* screen) {
        trace("destroyScreen", screen->record->screen, {});
        // Deletes the CoreScreen only; the record it points to belongs to the caller of
        // initScreen().
        destroy(&Population::screens, screen);
    };

    const Value accepted = trace("initScreen", record->screen,
                                 {record, deviceIdentifier, devicePath, threadHashSize}, true);
    if (!accepted.as<bool>()) return nullptr;
    return create(&Population::screens, CoreScreen{record, deviceIdentifier});
}

}  // namespace

// Restarts the numbers but not the population. Contexts still alive keep theirs, so a new context
// can then share a number with an old one in the log.
void restartContextNumbers() { contextsCreated = 0; }

}  // namespace test::tracing

/// Logs (version, prim-table variable, threadsLoaded, whether it got a mutexLock, screen count).
int glcInit(ScreenInitFunction* screenInit, int version, TableVariable<ProcTable>*,
            TableVariable<PrimTable>* primTable, bool threadsLoaded, int (*)(mutex_t*, int, void*),
            int (*mutexLock)(mutex_t*), int (*)(mutex_t*), uint32_t (*)(), int screenCount, int) {
    *screenInit = test::tracing::initScreen;
    // There is no context or screen record yet, so the call is logged for screen 0. The init
    // function has been handed out by now, whatever result a hook chooses.
    return test::tracing::trace(
               "glcInit", 0, {version, primTable, threadsLoaded, mutexLock != nullptr, screenCount},
               true)
        .as<int>();
}

}  // namespace qor
