// One screen of a display, with the operations that its core module supplies.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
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

/// Filled by the core module's screen initialisation. The library tests none of them for null.
struct CoreOperations {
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
    /// Whether the X drawable no longer exists, or was marked destroyed. Every make-current asks
    /// this of every drawable.
    bool (*isDrawableGone)(CoreDrawable* drawable, unsigned hashSlot);
    void (*markDrawableDestroyed)(CoreDrawable* drawable, bool destroyed);

    /// Returns whether it knew the answer.
    bool (*getTransparentIndex)(CoreDrawable* overlay, CoreDrawable* underlay, int* index);
    void (*videoResize)(CoreDrawable* drawable, OglContext* gc, float factor);
    float (*getVideoResize)(CoreDrawable* drawable);
    /// Functions to call after every glFlush and glFinish; null removes them.
    void (*setPostHooks)(PostHook postFlush, PostHook postFinish);

    // Multi-screen contexts.
    void (*linkScreenContext)(OglContext* gc, OglContext* head, OglContext* previous);
    void (*unlinkScreenContext)(OglContext* gc, OglContext* newHead);
    void (*attachWorkerThread)(OglContext* gc, CoreDrawable* drawable, unsigned applicationSlot,
                               unsigned workerSlot);
    void (*prepareShare)(OglContext* share);
    /// The context begins to record. The core module may enter its display lists in `registry`,
    /// which is empty, to spare glIsList a round trip.
    void (*exportListNames)(OglContext* gc, XiIdRange** registry);
    /// Writes the part of the rectangle that this screen shows, and leaves the rest alone.
    /// With `forCopy` the pixels will be uploaded again, and pixel transfer belongs to the upload.
    void (*readScreenPixels)(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                             GLenum format, GLenum type, void* pixels, bool forCopy);

    // The switch between single-screen and multi-screen rendering.
    void (*renderSwitchBindThread)(CoreDrawable* drawable, OglContext* gc);
    void (*renderSwitchCopyState)(OglContext* oldPrimary, OglContext* gc);
    void (*renderSwitchSetMode)(OglContext* gc, bool oneOfSeveral, TableVariable<ProcTable>* proc,
                                TableVariable<PrimTable>* prim);
    void (*renderSwitchFinish)(OglContext* gc, OglContext* oldPrimary);
};

enum class CoreState { Untried, Ready, FailedOrLoading };

struct GlxScreenRecord : CoreOperations {
    Display* display;
    int screen;

    GlxFBConfig* configs;   ///< Owned.
    int configsLength;      ///< The number of elements of `configs`.
    int visualConfigCount;  ///< The number of GL visuals that the server reported.
    int configCount;        ///< `configsLength`, or 0 when the server reported visuals only.

    // Fetched on first use.
    const char* vendorString;      ///< Not owned: it is the display record's.
    const char* versionString;     ///< Likewise.
    char* extensionsString;        ///< Owned. The server's GLX extensions.
    char* usableExtensionsString;  ///< Owned. Those of them that the client has too.

    CoreState coreState;
    CoreScreen* coreScreen;
    char* deviceIdentifier;  ///< Owned.
    char* devicePath;        ///< Owned.
    int coreScreenWidth;
    int coreScreenHeight;
    bool libvisAccepted;
    void* libvisHandle;
};

}  // namespace qor
