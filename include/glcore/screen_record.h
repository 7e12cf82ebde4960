// One screen of a display, with the operations that its core module supplies.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "glcore/client_state.h"
#include "glcore/drawable.h"
#include "glcore/fb_config.h"
#include "glcore/ogl_context.h"

namespace qor {

struct CoreScreen;

/// Consecutive names in use. A registry is a list of these in rising order, with at least one free
/// name between any two. Its nodes come from malloc, and the library frees them.
struct XiIdRange {
    XiIdRange* next;
    GLuint first;
    GLuint count;
};

/// A variable through which the exported entry points find a table.
template <typename Table>
using TableVariable = std::atomic<const Table*>;

using PostHook = void (*)();

enum class CoreState { Untried, Ready, FailedOrLoading };

/// One screen of a display. The core module's screen initialisation fills the operations, which lie
/// in two groups around the fields that describe the screen; the library tests none of them for
/// null, and never calls the four reserved slots. The whole layout up to `reservedWord` is the
/// interface to core modules, and is pinned below.
struct GlxScreenRecord {
    /// Returns null to refuse. Otherwise it has filled the two tables of `record`. The three
    /// client-state pointers lead into one ClientState, which outlives the rendering context.
    OglContext* (*createContext)(GlxContextHeader* record, GlxFBConfig* config,
                                 GlxScreenRecord* screen, OglContext* share, bool multiScreen,
                                 ClientState* clientState, ClientAttribStack* attribStack,
                                 GLenum* pendingError, void** scratch, int renderType,
                                 uint16_t screenCount, bool sharedByApplication);
    /// Both return 0 when bound. A null `gc` releases `previous`, which need not be bound. When the
    /// current context changes, the new one is bound first and the old one released afterwards.
    /// `read` is null when it is `draw`.
    int (*bindDrawables)(OglContext* gc, OglContext* previous, GlxDrawable* draw, GlxDrawable* read,
                         uint16_t hashSlot);
    int (*bindContext)(OglContext* gc, OglContext* previous);
    void (*destroyContext)(OglContext* gc);
    /// Returns 0 when copied.
    int (*copyContext)(OglContext* source, OglContext* destination, unsigned long mask);
    void (*reserved1)();
    /// `gc` is null when the drawable is not the current context's.
    int (*swapBuffers)(CoreDrawable* drawable, OglContext* gc);
    int (*plainSwapBuffers)(CoreDrawable* drawable, OglContext* gc);
    void (*destroyScreen)(CoreScreen* screen);
    /// Returns null to refuse. `record` is complete but for its `coreDrawable`.
    CoreDrawable* (*createDrawable)(CoreScreen* screen, int x, int y, unsigned width,
                                    unsigned height, GlxDrawable* record, DrawableKind kind,
                                    void** scratch);
    /// A drawable that is gone may be destroyed while a rendering context is still bound to it.
    void (*destroyDrawable)(CoreDrawable* drawable, CoreScreen* screen);
    /// Like the other renderSwitch operations, a part of the switch between single-screen and
    /// multi-screen rendering.
    void (*renderSwitchBindThread)(CoreDrawable* drawable, OglContext* gc);
    /// Whether the X drawable no longer exists, or was marked destroyed. Every make-current asks
    /// this of every drawable.
    bool (*isDrawableGone)(CoreDrawable* drawable, unsigned hashSlot);
    void (*markDrawableDestroyed)(CoreDrawable* drawable, bool destroyed);

    GlxFBConfig* configs;   ///< Owned.
    int visualConfigCount;  ///< The number of GL visuals that the server reported.
    int configCount;        ///< `configsLength`, or 0 when the server reported visuals only.

    // Fetched on first use.
    const char* vendorString;   ///< Not owned: it is the display record's.
    const char* versionString;  ///< Likewise.
    char* extensionsString;     ///< Owned. The server's GLX extensions.

    char* devicePath;  ///< Owned.
    CoreState coreState;
    bool libvisAccepted;
    void* libvisHandle;
    CoreScreen* coreScreen;
    Display* display;
    int screen;
    int coreScreenWidth;
    int coreScreenHeight;

    void (*reserved2)();
    /// Returns whether it knew the answer.
    bool (*getTransparentIndex)(CoreDrawable* overlay, CoreDrawable* underlay, int* index);
    void (*reserved3)();
    void (*videoResize)(CoreDrawable* drawable, OglContext* gc, float factor);
    float (*getVideoResize)(CoreDrawable* drawable);
    /// Functions to call after every glFlush and glFinish; null removes them.
    void (*setPostHooks)(PostHook postFlush, PostHook postFinish);
    void (*reserved4)();
    /// The context begins to record. The core module may enter its display lists in `registry`,
    /// which is empty, to spare glIsList a round trip.
    void (*exportListNames)(OglContext* gc, XiIdRange** registry);
    /// Writes the part of the rectangle that this screen shows, and leaves the rest alone.
    /// With `forCopy` the pixels will be uploaded again, and pixel transfer belongs to the upload.
    void (*readScreenPixels)(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, void* pixels, bool forCopy);
    void (*renderSwitchFinish)(OglContext* gc, OglContext* oldPrimary);

    // Multi-screen contexts.
    void (*linkScreenContext)(OglContext* gc, OglContext* head, OglContext* previous);
    void (*unlinkScreenContext)(OglContext* gc, OglContext* newHead);
    void (*attachWorkerThread)(OglContext* gc, CoreDrawable* drawable, unsigned applicationSlot,
                               unsigned workerSlot);
    void (*prepareShare)(OglContext* share);
    void (*renderSwitchCopyState)(OglContext* oldPrimary, OglContext* gc);
    void (*renderSwitchSetMode)(OglContext* gc, bool oneOfSeveral, TableVariable<ProcTable>* proc,
                                TableVariable<PrimTable>* prim);

    uint64_t reservedWord;  ///< 0 when the screen initialisation is called.

    // The library's own, which no core module reads.
    int configsLength;             ///< The number of elements of `configs`.
    char* usableExtensionsString;  ///< Owned. The server's GLX extensions that the client has too.
    char* deviceIdentifier;        ///< Owned.
};

// Core modules are built apart from the library, so nothing of the interface may ever move.
#define GLC_PIN(member, offset) \
    static_assert(offsetof(GlxScreenRecord, member) == (offset), "moved: " #member)
GLC_PIN(createContext, 0);
GLC_PIN(bindDrawables, 8);
GLC_PIN(bindContext, 16);
GLC_PIN(destroyContext, 24);
GLC_PIN(copyContext, 32);
GLC_PIN(reserved1, 40);
GLC_PIN(swapBuffers, 48);
GLC_PIN(plainSwapBuffers, 56);
GLC_PIN(destroyScreen, 64);
GLC_PIN(createDrawable, 72);
GLC_PIN(destroyDrawable, 80);
GLC_PIN(renderSwitchBindThread, 88);
GLC_PIN(isDrawableGone, 96);
GLC_PIN(markDrawableDestroyed, 104);
GLC_PIN(configs, 112);
GLC_PIN(visualConfigCount, 120);
GLC_PIN(configCount, 124);
GLC_PIN(vendorString, 128);
GLC_PIN(versionString, 136);
GLC_PIN(extensionsString, 144);
GLC_PIN(devicePath, 152);
GLC_PIN(coreState, 160);
GLC_PIN(libvisAccepted, 164);
GLC_PIN(libvisHandle, 168);
GLC_PIN(coreScreen, 176);
GLC_PIN(display, 184);
GLC_PIN(screen, 192);
GLC_PIN(coreScreenWidth, 196);
GLC_PIN(coreScreenHeight, 200);
GLC_PIN(reserved2, 208);
GLC_PIN(getTransparentIndex, 216);
GLC_PIN(reserved3, 224);
GLC_PIN(videoResize, 232);
GLC_PIN(getVideoResize, 240);
GLC_PIN(setPostHooks, 248);
GLC_PIN(reserved4, 256);
GLC_PIN(exportListNames, 264);
GLC_PIN(readScreenPixels, 272);
GLC_PIN(renderSwitchFinish, 280);
GLC_PIN(linkScreenContext, 288);
GLC_PIN(unlinkScreenContext, 296);
GLC_PIN(attachWorkerThread, 304);
GLC_PIN(prepareShare, 312);
GLC_PIN(renderSwitchCopyState, 320);
GLC_PIN(renderSwitchSetMode, 328);
GLC_PIN(reservedWord, 336);
#undef GLC_PIN
static_assert(sizeof(CoreState) == 4);

}  // namespace qor
