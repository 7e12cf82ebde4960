// The client record of a GLX context.
#pragma once

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

#include "base/linked_list.h"
#include "glcore/client_state.h"
#include "glcore/ogl_context.h"
#include "threads/thread.h"

namespace qor {

struct CoreDrawable;
struct GlxClientContext;
struct GlxDrawable;
struct GlxFBConfig;
struct GlxScreenRecord;
struct MapBufferTable;
struct PrivateBlock;
struct XineramaGlobal;

/// Render commands on their way to the server. Between two commands,
/// start <= writePointer <= flushLimit.
struct RenderBuffer {
    std::byte* writePointer;
    std::byte* flushLimit;  ///< A fixed-size command always fits between here and `end`.
    std::byte* start;       ///< Owned.
    std::byte* end;
    std::size_t size;
};

/// The ways in which servers differ that change what is sent to them.
struct ServerTraits {
    bool isQor;
    int glxMinorVersion;
};

/// The application's memory for the results of feedback or selection mode.
struct ResultBuffer {
    void* words;
    std::size_t capacity;
};

/// The GL strings, each null until it is first needed. Owned.
struct StringCache {
    char* vendor;
    char* renderer;
    char* version;
    char* extensions;
    char* applicationExtensions;  ///< A copy, because applications like to cut it into tokens.
    char* geomServerInfo;
    char* geomVersion;
};

/// What the server takes of the geometry-compression extension.
struct GeometryProtocol {
    bool serverGeomCompression;  ///< Known once the extension string has been fetched.
    // No server can announce these two yet.
    bool newGeomProtocol;       ///< Geometry and qualities, in the newer commands.
    bool serverGeomAttributes;  ///< Attributes.
};

/// Where the commands that the server executes stand, as far as the client knows. The encoders keep
/// this, and refuse what must not follow glBegin.
struct BeginEndState {
    /// Between a glBegin and its glEnd, for sure. A call of display lists makes it false: the
    /// client doesn't know where they leave the server.
    bool inside;
    /// Since a call of display lists, or a glBegin of a mode that not every server takes, and until
    /// the client's next glEnd or glBegin of a mode that every server takes, only the server knows
    /// whether it is inside a primitive.
    bool lostTrack;
    /// The server has refused a query inside this primitive, and keeps its error until glGetError.
    /// It records no other until then, and so the client records none either for what it refuses
    /// there.
    bool serverHoldsError;
    GLenum listMode;  ///< Of the display list being compiled, or 0.
};

/// The tables and hooks of the mode, forwarding or recording, that a multi-screen context is in.
struct MultiScreenDispatch : GlxContextHeader {
    int (*swapHook)(CoreDrawable* drawable, OglContext* gc);
    void (*videoResizeHook)(CoreDrawable* drawable, OglContext* gc, float factor);
};

enum class ThreadState { NotStarted = 0, Running = 1, Unavailable = -1 };

/// Binds a context, or with a null one releases the calling thread's. The caller holds
/// ThreadHashLock, has made sure that the context is usable and not another thread's, has claimed
/// it for the binding, and has released a current context of the other kind or on another display.
using MakeCurrentMethod = Bool (*)(Display*, XID draw, XID read, GlxClientContext*);

/// The application's GLXContext. A direct context on a multi-screen display is a chain of these,
/// one screen context per physical screen, of which the application sees the head.
struct GlxClientContext : GlxContextHeader {
    /// Where the commands of the thread that has this context current go: the context's own
    /// tables, its `multiScreenDispatch`, or one screen context. Changed by routeCommands().
    const GlxContextHeader* route;
    RenderBuffer renderBuffer;
    std::size_t maxSmallCommand;  ///< A longer command travels as a RenderLarge series.

    // Fixed at creation.
    Display* createDisplay;  ///< Null once it is closed, and so are `fbConfig` and `screenRecord`.
    uint8_t glxMajorOpcode;
    ServerTraits server;
    XID contextXid;  ///< 0 once the context was destroyed while current.
    bool isDirect;
    bool waitXDisabled;
    int screen;
    VisualID visualId;
    int renderType;
    GlxFBConfig* fbConfig;
    GlxClientContext* shareContext;  ///< Only its presence counts: it may have been destroyed.
    GlxScreenRecord* screenRecord;   ///< Null for an indirect context.
    MakeCurrentMethod makeCurrentMethod;
    GlxClientContext* next;  ///< In the list of all contexts that the application holds.

    // While it is current.
    Display* currentDisplay;  ///< Null when it is not, and then nothing reaches the server.
    uint32_t contextTag;
    XID drawXid;
    XID readXid;  ///< 0 when it is the draw drawable.
    GlxDrawable* drawDrawable;
    GlxDrawable* readDrawable;
    thread_t ownerThread;
    /// The thread that is making it current, from its claim until its make-current ends. The
    /// round trips come in between, outside ThreadHashLock.
    thread_t bindingThread;
    /// The changes underway that lean on it across their round trips: the make-current that claimed
    /// it, creations that share with it. Destroyed, it is freed once none is left.
    int claims;

    /// Slot functions reach it through their handle's `clientState`, never through this member:
    /// a core module that relays commands encodes them with a record of its own.
    ClientState clientState;

    // What the encoders remember.
    GLenum renderMode;
    ResultBuffer feedbackBuffer;
    ResultBuffer selectionBuffer;
    StringCache strings;
    GeometryProtocol geometryProtocol;
    MapBufferTable* mapBufferTable;  ///< Owned.
    BeginEndState beginEnd;

    // The chain. An ordinary context is a chain of one.
    bool multiScreen;
    GlxClientContext* masterContext;
    GlxClientContext* primaryScreenContext;  ///< It answers the queries.
    GlxClientContext* nextScreenContext;
    XineramaGlobal* xineramaGlobal;
    MultiScreenDispatch multiScreenDispatch;  ///< In the head.
    int screenCount;
    int screenIndex;
    int primaryScreenIndex;
    uint32_t screenMask;
    bool screenEnabled;  ///< It receives rendering commands. Implies `screenVisible`.
    bool screenVisible;  ///< The drawable is not empty on this screen.
    bool sharedNames;
    bool shareLists;
    bool renderModeTracking;
    GLenum readBackFormat;
    PrivateBlock* privateFeedbackBuffer;  ///< Owned; where a screen other than the primary reports.

    // The threads of a chain.
    bool threadsAllowed;
    ThreadState threadState;
    thread_t appThread;
    thread_t workerThreadId;
    uint32_t workerBit;
    unsigned threadHashSlot;
};

/// The client record behind a slot function's handle.
inline GlxClientContext& recordOf(const OglContext* gc) {
    return *static_cast<GlxClientContext*>(gc->glxContext);
}

/// Whether it renders to several screens. `multiScreen` alone only describes its display.
inline bool isChain(const GlxClientContext& context) { return context.xineramaGlobal != nullptr; }

/// Whether the commands of a chain go through the tables of its mode, forwarding or recording.
inline bool rendersMultiScreen(const GlxClientContext& head) {
    return head.route == &head.multiScreenDispatch;
}

/// `first` and the screen contexts behind it.
inline auto screensOf(GlxClientContext& first) {
    return LinkedList<GlxClientContext, &GlxClientContext::nextScreenContext>(&first);
}

}  // namespace qor
