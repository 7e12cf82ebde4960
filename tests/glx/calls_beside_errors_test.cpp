// Every exported glX function, on every road where it applies, along its successful paths and its
// failing ones, beside a thread of the same display that earns X errors, and with the display's
// requests far ahead of its replies, where Xlib makes round trips of its own. The test builds end
// the process at any wait for the server under a lock that another thread may need, so each row
// shows that its paths obey that rule; a stall ends the process too. Each family of calls runs in
// a process of its own, on each road.

#include "error_threads.h"

#include <GL/glx.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>

namespace qor::test {
namespace {

/// Rounds of each call, at least.
constexpr int kRounds = 4;
/// Loops of the thread that earns errors that each call sees through, at least.
constexpr int kOverlap = 2;

/// What stands beside the calls.
enum class Beside {
    // The first two kinds put a thread that runs earnErrors beside the calls, and the last puts
    // none. The test's final check on the other thread's errors relies on that division.
    ErrorsBeforeReplies,
    ErrorsInPlaceOfReplies,
    /// No other thread, but before each call the display's requests are pushed to just short of
    /// where Xlib makes its own round trip: as many short of it as the round's number. A call that
    /// sends that many before it takes a lock thus takes it at the brink.
    RequestsFarAhead,
};

// Each value selects one table in callsOf and gives its name to the test instance, so a new family
// needs a case in both switches and an entry in kFamilies.
enum class Family { Binding, Contexts, Drawables, InAContext, Queries };

/// What the calls work with. The contexts are direct where the road allows.
struct Scene {
    Display* display;
    Stand stand;
    // Set just where the stand has screens of its own, so a step that scripts the server has to be
    // kept off the other stands by its row's appliesOn.
    StandInServer* server;  ///< Null on the headless server.
    GLXFBConfig config;     ///< For windows, pixmaps and pbuffers alike.
    XOwned<XVisualInfo> visual;
    Rect place;  ///< Across the first edge of a wall.
    Window window = None;
    Window secondWindow = None;
    GLXContext context = nullptr;
    GLXContext other = nullptr;
    Pixmap pixmap = None;
    Font font = None;
    /// A context and its window on another display of the same server.
    XOwned<Display> secondDisplay;
    // It is built on secondDisplay and must go before that connection closes. The order of the
    // members sees to this, since they are destroyed in reverse, and TearDown resets it explicitly
    // as well.
    std::unique_ptr<GlWindow> elsewhere;

    // The window belongs to the caller. Rows put it into their Round, where tidy finds it.
    Window newWindow() const { return createWindow(display, place, visual.get()); }
    /// A window that the library has not seen, and that is gone before it is named.
    Window destroyedWindow() const {
        // Creation and destruction are both queued ahead of any later request on this display that
        // names the window, and the server takes a connection's requests in order, so no XSync is
        // needed for the window to be gone by then.
        const Window gone = newWindow();
        XDestroyWindow(display, gone);
        return gone;
    }
};

/// What a round makes before its call, and takes away after it.
struct Round {
    // Whatever is still set here after the call is destroyed by tidy. A call that destroys such an
    // object itself must therefore empty the field, or the object would be destroyed twice.
    Window window = None;
    GLXWindow glxWindow = None;
    GLXPixmap glxPixmap = None;
    GLXPbuffer pbuffer = None;
    GLXContext context = nullptr;
};

// One row of a table. Plain function pointers accept only lambdas without captures, so whatever
// prepare hands to the call has to travel through the Scene or the Round.
struct Call {
    const char* name;
    /// False if the call did not do what it should.
    bool (*call)(Scene&, Round&);
    // Runs on the same thread as the call, so a context that it binds is current there. It also
    // runs before the requests are pushed ahead, so its own round trips don't use up the distance.
    void (*prepare)(Scene&, Round&) = nullptr;
    /// Where the call applies; everywhere without.
    bool (*appliesOn)(const Stand&) = nullptr;
};

bool bind(const Scene& s, GLXDrawable drawable, GLXContext context) {
    return glXMakeCurrent(s.display, drawable, context) == True;
}
bool release(const Scene& s) { return glXMakeCurrent(s.display, None, nullptr) == True; }

void bindTheContext(Scene& s, Round&) { bind(s, s.window, s.context); }
void makeWindow(Scene& s, Round& r) { r.window = s.newWindow(); }
void makeContext(Scene& s, Round& r) {
    r.context = glXCreateNewContext(s.display, s.config, GLX_RGBA_TYPE, nullptr, True);
}
// Returns a handle that is already stale. The local Round never reaches tidy, which would
// otherwise destroy the context a second time.
GLXContext destroyedContext(Scene& s) {
    Round made;
    makeContext(s, made);
    glXDestroyContext(s.display, made.context);
    return made.context;
}
// Both the X window and the GLX window are recorded in the round, since each needs a destruction
// of its own.
void makeGlxWindow(Scene& s, Round& r) {
    makeWindow(s, r);
    r.glxWindow = glXCreateWindow(s.display, s.config, r.window, nullptr);
}
// The X pixmap underneath is the scene's and is shared by all rounds, so only the GLX pixmap is
// the round's to destroy.
void makeGlxPixmap(Scene& s, Round& r) {
    r.glxPixmap = glXCreatePixmap(s.display, s.config, s.pixmap, nullptr);
}
// The query rows compare the width and the height that they get back with this same value.
constexpr int kPbufferSide = 8;
void makePbuffer(Scene& s, Round& r) {
    const int attributes[] = {GLX_PBUFFER_WIDTH, kPbufferSide, GLX_PBUFFER_HEIGHT, kPbufferSide,
                              None};
    r.pbuffer = glXCreatePbuffer(s.display, s.config, attributes);
}
// For rows that destroy the window under the current context. The scene's own windows have to last
// for the rows that follow.
void bindOnANewWindow(Scene& s, Round& r) {
    makeWindow(s, r);
    bind(s, r.window, s.context);
}
void bindOnANewGlxWindow(Scene& s, Round& r) {
    makeGlxWindow(s, r);
    bind(s, r.glxWindow, s.context);
}
/// An indirect context, current on the window, which the server then has to bind again.
void scriptRefusalOfIndirectBindings(Scene& s, Round& r) {
    r.context = glXCreateNewContext(s.display, s.config, GLX_RGBA_TYPE, nullptr, False);
    // The binding has to succeed before the refusal is scripted. In the other order this step
    // would be refused itself, and there would be no earlier context to go back to.
    bind(s, s.window, r.context);
    s.server->onGlx(glx::kMakeCurrent, refusal());
}
void scriptRefusalOfSgixCreation(Scene& s, Round&) {
    s.server->onVendor(glx::kCreateContextWithConfigSGIX, refusal());
}
void scriptRefusalOfSgixPixmaps(Scene& s, Round&) {
    s.server->onVendor(glx::kCreateGLXPixmapWithConfigSGIX, refusal());
}
void scriptRefusalOfSgixPbuffers(Scene& s, Round&) {
    s.server->onVendor(glx::kCreateGLXPbufferSGIX, refusal());
}
/// With the context current, which the server then has to bind again.
void scriptRefusalOfBindings(Scene& s, Round& r) {
    bindTheContext(s, r);
    // Which request a binding turns into depends on the server's GLX version and on whether the
    // read drawable differs from the draw drawable. All three are refused, so that one prepare
    // step serves glXMakeCurrent and glXMakeContextCurrent alike.
    s.server->onGlx(glx::kMakeCurrent, refusal());
    s.server->onGlx(glx::kMakeContextCurrent, refusal());
    // What a server of GLX 1.2 is sent for a read drawable of its own.
    constexpr uint32_t kMakeCurrentReadSGI = 0x10001;
    s.server->onVendor(kMakeCurrentReadSGI, refusal());
}

// The rows that script refusals of SGIX requests go through Scene::server, which is null without
// screens.
bool onAStandIn(const Stand& on) { return on.screens > 0; }
// Narrower than onAStandIn, for a row whose refusal can strike only if the SGIX request is really
// sent. A server of a later GLX would let the creation succeed, and the row would fail.
bool onGlx12(const Stand& on) { return on.screens > 0 && on.glxMinorVersion < 3; }
bool onAStandInsIndirectContexts(const Stand& on) { return on.forceIndirect; }
/// Where the scene's contexts are direct, and an indirect one is a context of its own kind.
bool besideDirectContexts(const Stand& on) { return on.isDirect(); }

/// A stand-in of GLX 1.2 answers the SGIX request that selects the mask with BadLength, and gives
/// back none, so only the waits count there.
bool keepsNoSgixEventMask(const Stand& on) { return on.glxMinorVersion < 3; }

/// Whatever the round made goes, and nothing stays current.
void tidy(Scene& s, Round& r) {
    // First of all, since a scripted refusal of make-current would also meet the release on the
    // next line.
    if (s.server) s.server->clearScripts();
    // Comes before the destructions, because a context that is still current outlives
    // glXDestroyContext until it is released.
    release(s);
    if (r.context) glXDestroyContext(s.display, r.context);
    // The GLX drawables go before the X window that one of them may stand on.
    if (r.glxWindow) glXDestroyWindow(s.display, r.glxWindow);
    if (r.glxPixmap) glXDestroyPixmap(s.display, r.glxPixmap);
    if (r.pbuffer) glXDestroyPbuffer(s.display, r.pbuffer);
    if (r.window) XDestroyWindow(s.display, r.window);
    // Else the calls that ask for no reply could run far ahead of a server that builds a context
    // for each, and the other thread's replies would wait behind them all.
    XSync(s.display, False);
}

// Make-current, on each of its three names, and release.
const Call kBindings[] = {
    {"glXMakeCurrent", [](Scene& s, Round&) { return bind(s, s.window, s.context); }},
    {"glXMakeCurrent releasing", [](Scene& s, Round&) { return release(s); }, bindTheContext},
    {"glXMakeCurrent from one context to another",
     [](Scene& s, Round&) { return bind(s, s.window, s.other); }, bindTheContext},
    {"glXMakeCurrent of the current context again",
     [](Scene& s, Round&) { return bind(s, s.window, s.context); }, bindTheContext},
    {"glXMakeCurrent onto a window new to the library",
     [](Scene& s, Round& r) { return bind(s, r.window, s.context); }, makeWindow},
    {"glXMakeCurrent onto a GLX window",
     [](Scene& s, Round& r) { return bind(s, r.glxWindow, s.context); }, makeGlxWindow},
    {"glXMakeCurrent onto a pbuffer",
     [](Scene& s, Round& r) {
         // The result is dropped, so the row passes either way. It still walks the library's path
         // for a pbuffer, with the waits that are under test.
         bind(s, r.pbuffer, s.context);  // Some cores draw to no pbuffer.
         return true;
     },
     makePbuffer},
    {"glXMakeCurrent onto a GLX pixmap",
     [](Scene& s, Round& r) {
         bind(s, r.glxPixmap, s.context);  // Some cores draw to no pixmap.
         return true;
     },
     makeGlxPixmap},
    {"glXMakeCurrent onto an unknown window",
     [](Scene& s, Round&) { return !bind(s, kNoWindow, s.context); }},
    {"glXMakeCurrent onto an unknown window, from a current context",
     [](Scene& s, Round&) { return !bind(s, kNoWindow, s.other); }, bindTheContext},
    {"glXMakeCurrent onto a window destroyed meanwhile",
     [](Scene& s, Round&) { return !bind(s, s.destroyedWindow(), s.context); }},
    {"glXMakeCurrent onto a window destroyed meanwhile, from a current context",
     [](Scene& s, Round&) { return !bind(s, s.destroyedWindow(), s.other); }, bindTheContext},
    {"glXMakeCurrent from a context of another display",
     [](Scene& s, Round&) { return bind(s, s.window, s.context); },
     [](Scene& s, Round&) { s.elsewhere->makeCurrent(); }},
    {"glXMakeCurrent onto another display, from a current context",
     [](Scene& s, Round&) {
         // Display, window and context all come from the second connection, while the prepare step
         // has left a context of the first one current. The binding thus has to let go on one
         // display and take hold on another.
         return glXMakeCurrent(s.elsewhere->display, s.elsewhere->window, s.elsewhere->context) ==
                True;
     },
     bindTheContext},
    {"glXMakeCurrent of a destroyed context",
     [](Scene& s, Round&) { return !bind(s, s.window, destroyedContext(s)); }},
    {"glXMakeCurrent that the server refuses",
     [](Scene& s, Round&) { return !bind(s, s.window, s.other); }, scriptRefusalOfBindings,
     onAStandInsIndirectContexts},
    {"glXMakeContextCurrent with a read drawable of its own",
     [](Scene& s, Round&) {
         // The two windows differ, which keeps this from being the same as a plain glXMakeCurrent.
         return glXMakeContextCurrent(s.display, s.window, s.secondWindow, s.context) == True;
     }},
    {"glXMakeContextCurrent with an unknown read drawable",
     [](Scene& s, Round&) {
         return glXMakeContextCurrent(s.display, s.window, kNoWindow, s.context) == False;
     }},
    {"glXMakeContextCurrent that the server refuses",
     [](Scene& s, Round&) {
         // The prepare step has made the scene's first context current, so naming the other one
         // makes this a change of context and not a repeat of the binding that already holds.
         return glXMakeContextCurrent(s.display, s.window, s.secondWindow, s.other) == False;
     },
     scriptRefusalOfBindings, onAStandInsIndirectContexts},
    {"glXMakeCurrent of an indirect context that the server refuses, on a road of direct ones",
     [](Scene& s, Round& r) { return !bind(s, s.secondWindow, r.context); },
     scriptRefusalOfIndirectBindings, besideDirectContexts},
    {"glXMakeContextCurrent releasing",
     [](Scene& s, Round&) { return glXMakeContextCurrent(s.display, None, None, nullptr) == True; },
     bindTheContext},
    {"glXMakeCurrentReadSGI",
     [](Scene& s, Round&) {
         return glXMakeCurrentReadSGI(s.display, s.window, s.secondWindow, s.context) == True;
     }},
    {"glXMakeCurrentReadSGI from a current context onto a window destroyed meanwhile",
     [](Scene& s, Round&) {
         // The draw window is in order and only the read window is gone, so the failure has to
         // come from the read side.
         return glXMakeCurrentReadSGI(s.display, s.window, s.destroyedWindow(), s.other) == False;
     },
     bindTheContext},
    {"glXMakeCurrent releasing once the window is destroyed",
     [](Scene& s, Round& r) {
         // Some servers let go of the context with its window, and refuse the release. The
         // context then stays current, so this comes last.
         XDestroyWindow(s.display, std::exchange(r.window, None));
         // The result is dropped, because a refusal is allowed here. What the row asks is that the
         // call comes back.
         release(s);
         return true;
     },
     bindOnANewWindow},
};

// Rows that make a context leave it in the round even if a check then fails, so tidy destroys it
// in either case. Rows that expect null have nothing to store.
const Call kContexts[] = {
    {"glXCreateContext",
     [](Scene& s, Round& r) {
         r.context = glXCreateContext(s.display, s.visual.get(), nullptr, True);
         return r.context != nullptr;
     }},
    {"glXCreateContext, indirect",
     [](Scene& s, Round& r) {
         // The last argument asks for an indirect context, which the library has to honour on the
         // roads with direct ones too.
         r.context = glXCreateContext(s.display, s.visual.get(), nullptr, False);
         return r.context != nullptr && !glXIsDirect(s.display, r.context);
     }},
    {"glXCreateContext sharing with the current context",
     [](Scene& s, Round& r) {
         r.context = glXCreateContext(s.display, s.visual.get(), s.context, True);
         return r.context != nullptr;
     },
     bindTheContext},
    {"glXCreateContext sharing with a destroyed context",
     [](Scene& s, Round&) {
         // The share context is a stale handle, which the library must turn down with null and not
         // follow.
         return glXCreateContext(s.display, s.visual.get(), destroyedContext(s), True) == nullptr;
     }},
    {"glXCreateContext of a visual without a configuration",
     [](Scene& s, Round&) {
         // A copy of the scene's good visual with only its id changed, so nothing but the id can
         // be the ground for refusing it.
         XVisualInfo unknown = *s.visual;
         unknown.visualid = kNoDrawable;
         return glXCreateContext(s.display, &unknown, nullptr, True) == nullptr;
     }},
    {"glXCreateNewContext",
     [](Scene& s, Round& r) {
         makeContext(s, r);
         return r.context != nullptr;
     }},
    {"glXCreateNewContext of a render type that the configuration lacks",
     [](Scene& s, Round&) {
         // The scene's configuration offers no colour index rendering, and the mismatch has to
         // yield null.
         return glXCreateNewContext(s.display, s.config, GLX_COLOR_INDEX_TYPE, nullptr, True) ==
                nullptr;
     }},
    {"glXCreateContextWithConfigSGIX",
     [](Scene& s, Round& r) {
         r.context =
             glXCreateContextWithConfigSGIX(s.display, s.config, GLX_RGBA_TYPE, nullptr, True);
         return r.context != nullptr;
     }},
    {"glXCreateContextWithConfigSGIX, indirect",
     [](Scene& s, Round& r) {
         // A Qor server acknowledges the creation, which the call awaits.
         r.context =
             glXCreateContextWithConfigSGIX(s.display, s.config, GLX_RGBA_TYPE, nullptr, False);
         return r.context != nullptr && !glXIsDirect(s.display, r.context);
     }},
    {"glXCreateContextWithConfigSGIX that the server refuses",
     [](Scene& s, Round&) {
         // An indirect context is asked for, since that is the kind whose creation waits for the
         // server's acknowledgement. The scripted refusal arrives in its place and must come out
         // as null.
         return glXCreateContextWithConfigSGIX(s.display, s.config, GLX_RGBA_TYPE, nullptr,
                                               False) == nullptr;
     },
     scriptRefusalOfSgixCreation, onAStandIn},
    {"glXDestroyContext",
     [](Scene& s, Round& r) {
         // The exchange empties the round's field as it passes the handle on, so tidy doesn't
         // destroy the context again. The other destroying rows use the same idiom.
         glXDestroyContext(s.display, std::exchange(r.context, nullptr));
         return true;
     },
     makeContext},
    {"glXDestroyContext of the current context",
     [](Scene& s, Round& r) {
         glXDestroyContext(s.display, std::exchange(r.context, nullptr));
         // GLX puts off the destruction of a current context until it is released. The context
         // must therefore still be reported as current here, and the release must still succeed.
         return glXGetCurrentContext() != nullptr && release(s);
     },
     [](Scene& s, Round& r) {
         // A context of the round's own, since the call destroys it and the scene's contexts are
         // needed by every later row.
         makeContext(s, r);
         bind(s, s.window, r.context);
     }},
    {"glXDestroyContext of a destroyed context",
     [](Scene& s, Round&) {
         // The first destruction happens inside destroyedContext and the second one here. Nothing
         // is checked beyond the return, and an X error that results is taken off the list by the
         // test.
         glXDestroyContext(s.display, destroyedContext(s));
         return true;
     }},
    {"glXCopyContext",
     [](Scene& s, Round&) {
         glXCopyContext(s.display, s.context, s.other, GL_ALL_ATTRIB_BITS);
         return true;
     }},
    {"glXCopyContext from the current context",
     [](Scene& s, Round&) {
         // Unlike in the row before, the source is current on the calling thread, with whatever
         // drawing state it holds there.
         glXCopyContext(s.display, s.context, s.other, GL_ALL_ATTRIB_BITS);
         return true;
     },
     bindTheContext},
    {"glXCopyContext to a destroyed context",
     [](Scene& s, Round&) {
         glXCopyContext(s.display, s.context, destroyedContext(s), GL_ALL_ATTRIB_BITS);
         return true;
     }},
    {"glXQueryContext",
     [](Scene& s, Round&) {
         // Both values start at 0 and the expected id is read from the configuration itself, so
         // the row holds whatever ids a stand hands out.
         int id = 0;
         int configId = 0;
         glXGetFBConfigAttrib(s.display, s.config, GLX_FBCONFIG_ID, &configId);
         return glXQueryContext(s.display, s.context, GLX_FBCONFIG_ID, &id) == Success &&
                id == configId;
     }},
    {"glXQueryContext of a destroyed context",
     [](Scene& s, Round&) {
         int screen = 0;
         // A destroyed context has to be recognized by the library and answered with a GLX error
         // code in the return value.
         return glXQueryContext(s.display, destroyedContext(s), GLX_SCREEN, &screen) ==
                GLX_BAD_CONTEXT;
     }},
    {"glXIsDirect",
     [](Scene& s, Round&) {
         // Compares two truth values, so the row passes on an indirect road only if the library
         // says that the context is indirect.
         return (glXIsDirect(s.display, s.context) == True) == s.stand.isDirect();
     }},
    {"glXGetCurrentContext, glXGetCurrentDisplay and glXGetCurrentDisplayEXT",
     [](Scene& s, Round&) {
         return glXGetCurrentContext() == s.context && glXGetCurrentDisplay() == s.display &&
                glXGetCurrentDisplayEXT() == s.display;
     },
     bindTheContext},
    {"glXGetCurrentDrawable, glXGetCurrentReadDrawable and glXGetCurrentReadDrawableSGI",
     [](Scene& s, Round&) {
         // The prepare step binds different windows for drawing and reading, so a library that
         // mixed up the two would be caught.
         return glXGetCurrentDrawable() == s.window &&
                glXGetCurrentReadDrawable() == s.secondWindow &&
                glXGetCurrentReadDrawableSGI() == s.secondWindow;
     },
     [](Scene& s, Round&) {
         glXMakeContextCurrent(s.display, s.window, s.secondWindow, s.context);
     }},
};

// Rows that name an unknown or destroyed object often accept any result, since the answer may be a
// plain id that the server rejects later. They store that id all the same, for tidy to take back.
const Call kDrawables[] = {
    {"glXCreateWindow",
     [](Scene& s, Round& r) {
         r.glxWindow = glXCreateWindow(s.display, s.config, r.window, nullptr);
         return r.glxWindow != None;
     },
     makeWindow},
    {"glXCreateWindow of an unknown window",
     [](Scene& s, Round& r) {
         // A wall asks about the window, and gives None; a server alone gives an error later.
         r.glxWindow = glXCreateWindow(s.display, s.config, kNoWindow, nullptr);
         return true;
     }},
    {"glXCreateWindow of a window destroyed meanwhile",
     [](Scene& s, Round& r) {
         // The window's id was valid a moment ago and came from this very connection, unlike the
         // constant in the row before.
         r.glxWindow = glXCreateWindow(s.display, s.config, s.destroyedWindow(), nullptr);
         return true;
     }},
    {"glXDestroyWindow",
     [](Scene& s, Round& r) {
         glXDestroyWindow(s.display, std::exchange(r.glxWindow, None));
         return true;
     },
     makeGlxWindow},
    {"glXCreatePixmap",
     [](Scene& s, Round& r) {
         makeGlxPixmap(s, r);
         return r.glxPixmap != None;
     }},
    {"glXCreatePixmap of an unknown pixmap",
     [](Scene& s, Round& r) {
         r.glxPixmap = glXCreatePixmap(s.display, s.config, kNoDrawable, nullptr);
         return true;
     }},
    {"glXDestroyPixmap",
     [](Scene& s, Round& r) {
         glXDestroyPixmap(s.display, std::exchange(r.glxPixmap, None));
         return true;
     },
     makeGlxPixmap},
    {"glXCreateGLXPixmap and glXDestroyGLXPixmap",
     [](Scene& s, Round&) {
         // Made and destroyed within the call, so the round holds nothing for tidy. The handle is
         // only compared after its destruction, not used.
         const GLXPixmap made = glXCreateGLXPixmap(s.display, s.visual.get(), s.pixmap);
         glXDestroyGLXPixmap(s.display, made);
         return made != None;
     }},
    {"glXCreateGLXPixmapWithConfigSGIX",
     [](Scene& s, Round& r) {
         r.glxPixmap = glXCreateGLXPixmapWithConfigSGIX(s.display, s.config, s.pixmap);
         return r.glxPixmap != None;
     }},
    {"glXCreateGLXPixmapWithConfigSGIX that a server of GLX 1.2 refuses",
     [](Scene& s, Round& r) {
         // Only such a server is sent the SGIX request, and its refusal comes while the
         // creation's scope waits aside.
         r.glxPixmap = glXCreateGLXPixmapWithConfigSGIX(s.display, s.config, s.pixmap);
         // A refusal must turn into None. An id handed out regardless would fail the row, and tidy
         // would still destroy it.
         return r.glxPixmap == None;
     },
     scriptRefusalOfSgixPixmaps, onGlx12},
    {"glXCreatePbuffer",
     [](Scene& s, Round& r) {
         makePbuffer(s, r);
         return r.pbuffer != None;
     }},
    {"glXCreatePbuffer without a configuration",
     [](Scene& s, Round&) { return glXCreatePbuffer(s.display, nullptr, nullptr) == None; }},
    {"glXCreateGLXPbufferSGIX",
     [](Scene& s, Round& r) {
         // This older function takes the size as plain arguments where glXCreatePbuffer takes it
         // from the attribute list.
         r.pbuffer =
             glXCreateGLXPbufferSGIX(s.display, s.config, kPbufferSide, kPbufferSide, nullptr);
         return r.pbuffer != None;
     }},
    {"glXCreateGLXPbufferSGIX that the server refuses",
     [](Scene& s, Round& r) {
         r.pbuffer =
             glXCreateGLXPbufferSGIX(s.display, s.config, kPbufferSide, kPbufferSide, nullptr);
         return r.pbuffer == None;
     },
     scriptRefusalOfSgixPbuffers, onAStandIn},
    {"glXDestroyPbuffer",
     [](Scene& s, Round& r) {
         glXDestroyPbuffer(s.display, std::exchange(r.pbuffer, None));
         return true;
     },
     makePbuffer},
    {"glXDestroyGLXPbufferSGIX",
     [](Scene& s, Round& r) {
         // The pbuffer comes from glXCreatePbuffer, so the row also asks that the SGIX name
         // destroys what the newer function made.
         glXDestroyGLXPbufferSGIX(s.display, std::exchange(r.pbuffer, None));
         return true;
     },
     makePbuffer},
    {"glXQueryDrawable",
     [](Scene& s, Round& r) {
         // Starts at 0, so a query that stores nothing fails the comparison with 8.
         unsigned width = 0;
         glXQueryDrawable(s.display, r.pbuffer, GLX_WIDTH, &width);
         return width == kPbufferSide;
     },
     makePbuffer},
    {"glXQueryGLXPbufferSGIX",
     [](Scene& s, Round& r) {
         unsigned height = 0;
         glXQueryGLXPbufferSGIX(s.display, r.pbuffer, GLX_HEIGHT, &height);
         return height == kPbufferSide;
     },
     makePbuffer},
    {"glXQueryDrawable of an unknown drawable",
     [](Scene& s, Round&) {
         // Starts at a marker value, which must still be there afterwards: a query that fails may
         // not write to the caller's memory.
         unsigned width = kUntouched;
         glXQueryDrawable(s.display, kNoDrawable, GLX_WIDTH, &width);
         return width == kUntouched;
     }},
    {"glXSelectEvent and glXGetSelectedEvent",
     [](Scene& s, Round& r) {
         unsigned long mask = 0;
         glXSelectEvent(s.display, r.pbuffer, GLX_PBUFFER_CLOBBER_MASK);
         glXGetSelectedEvent(s.display, r.pbuffer, &mask);
         // The mask must come back as it was selected. On a server of GLX 1.2 the second half of
         // the condition lets any mask pass, and the row then tests the waiting alone.
         return mask == GLX_PBUFFER_CLOBBER_MASK || keepsNoSgixEventMask(s.stand);
     },
     makePbuffer},
    {"glXSelectEventSGIX and glXGetSelectedEventSGIX",
     [](Scene& s, Round& r) {
         unsigned long mask = 0;
         glXSelectEventSGIX(s.display, r.pbuffer, GLX_PBUFFER_CLOBBER_MASK);
         glXGetSelectedEventSGIX(s.display, r.pbuffer, &mask);
         return mask == GLX_PBUFFER_CLOBBER_MASK || keepsNoSgixEventMask(s.stand);
     },
     makePbuffer},
    {"glXSelectEvent and glXGetSelectedEvent of an unknown drawable",
     [](Scene& s, Round&) {
         // The selection fails first and the query after it, and neither may disturb the marker in
         // the mask.
         unsigned long mask = kUntouched;
         glXSelectEvent(s.display, kNoDrawable, GLX_PBUFFER_CLOBBER_MASK);
         glXGetSelectedEvent(s.display, kNoDrawable, &mask);
         return mask == kUntouched;
     }},
    {"glXDestroyWindow of the current drawable",
     [](Scene& s, Round& r) {
         // Last, for the same reason as a release once the window is destroyed.
         glXDestroyWindow(s.display, std::exchange(r.glxWindow, None));
         // The drawable has just been destroyed under the current context, so a refused release is
         // tolerated, and the round's X window is left for tidy.
         release(s);
         return true;
     },
     bindOnANewGlxWindow},
};

/// The calls that work on the current context, which each round makes current on the window.
const Call kInAContext[] = {
    {"glXSwapBuffers",
     [](Scene& s, Round&) {
         glXSwapBuffers(s.display, s.window);
         return true;
     },
     bindTheContext},
    {"glXSwapBuffers of a window that is not current",
     [](Scene& s, Round&) {
         // The second window is a good drawable, but the current context is bound to the first, so
         // the swap can't rest on the thread's binding.
         glXSwapBuffers(s.display, s.secondWindow);
         return true;
     },
     bindTheContext},
    {"glXSwapBuffers of an unknown drawable",
     [](Scene& s, Round&) {
         glXSwapBuffers(s.display, kNoDrawable);
         return true;
     },
     bindTheContext},
    {"glXWaitGL",
     [](Scene&, Round&) {
         glXWaitGL();
         return true;
     },
     bindTheContext},
    {"glXWaitX",
     [](Scene&, Round&) {
         glXWaitX();
         return true;
     },
     bindTheContext},
    {"glXWaitGL and glXWaitX without a context",
     [](Scene&, Round&) {
         // This row has no prepare step, and tidy leaves nothing current after the round before,
         // so both functions meet a thread without a context.
         glXWaitGL();
         glXWaitX();
         return true;
     }},
    {"glXUseXFont",
     [](Scene& s, Round&) {
         constexpr int kListBase = 1000;
         // Fills lists 1000 to 1002 with the glyphs of A, B and C. Finding the last of them shows
         // that the whole range was made.
         glXUseXFont(s.font, 'A', 3, kListBase);
         return glGetError() == GL_NO_ERROR && glIsList(kListBase + 2);
     },
     bindTheContext},
    {"glXUseXFont of an unknown font",
     [](Scene&, Round&) {
         glXUseXFont(kNoDrawable, 'A', 3, 1000);
         // Takes away an error that the unknown font may have left in the context. The scene's
         // context is shared by later rounds, and the row before checks that its own error state
         // is empty.
         glGetError();
         return true;
     },
     bindTheContext},
    {"glXVideoResizeQOR and glXGetVideoResizeQOR",
     [](Scene& s, Round&) {
         float factor = 0;
         // Only the two status codes are checked, not the factor that comes back.
         return glXVideoResizeQOR(s.display, s.window, 0.5F) == Success &&
                glXGetVideoResizeQOR(s.display, s.window, &factor) == Success;
     },
     bindTheContext},
    {"glXVideoResizeQOR and glXGetVideoResizeQOR of an unknown drawable",
     [](Scene& s, Round&) {
         // A Qor server answers for any drawable.
         float factor = 0;
         // The result of setting the factor is dropped, and only the query has to succeed.
         glXVideoResizeQOR(s.display, kNoDrawable, 0.5F);
         return glXGetVideoResizeQOR(s.display, kNoDrawable, &factor) == Success;
     },
     bindTheContext},
    {"glXGetTransparentIndexQOR",
     [](Scene& s, Round&) {
         unsigned index = 0;
         glXGetTransparentIndexQOR(s.display, s.window, s.secondWindow, &index);
         // Asked a second time with None for the third argument. Neither answer is checked, so
         // both calls are here for their waits.
         glXGetTransparentIndexQOR(s.display, s.window, None, &index);
         return true;
     },
     bindTheContext},
    {"glXGetTransparentIndexQOR of an unknown window",
     [](Scene& s, Round&) {
         // The function has to report failure and leave the marker alone, both at once.
         unsigned index = kUntouched;
         return glXGetTransparentIndexQOR(s.display, kNoWindow, s.window, &index) == False &&
                index == kUntouched;
     },
     bindTheContext},
    {"glXSendEventQOR",
     [](Scene& s, Round&) {
         glXSendEventQOR(s.display, 0, 0);
         return true;
     },
     bindTheContext},
};

// Must stay beyond the last screen of every stand, since the rows that use it expect to be turned
// away.
constexpr int kNoScreen = 99;

const Call kQueries[] = {
    {"glXQueryVersion",
     [](Scene& s, Round&) {
         int major = 0;
         int minor = 0;
         // Only the major version is fixed, because the stands differ in their minor version.
         return glXQueryVersion(s.display, &major, &minor) && major == 1;
     }},
    {"glXQueryExtension",
     [](Scene& s, Round&) { return glXQueryExtension(s.display, nullptr, nullptr) == True; }},
    {"glXQueryExtensionsString and glXQueryServerString",
     [](Scene& s, Round&) {
         return glXQueryExtensionsString(s.display, 0) != nullptr &&
                glXQueryServerString(s.display, 0, GLX_VENDOR) != nullptr;
     }},
    {"glXQueryExtensionsString and glXQueryServerString of an unknown screen",
     [](Scene& s, Round&) {
         return glXQueryExtensionsString(s.display, kNoScreen) == nullptr &&
                glXQueryServerString(s.display, kNoScreen, GLX_VENDOR) == nullptr;
     }},
    {"glXGetClientString",
     [](Scene& s, Round&) { return glXGetClientString(s.display, GLX_VERSION) != nullptr; }},
    {"glXChooseVisual",
     [](Scene& s, Round&) {
         int attributes[] = {GLX_RGBA, None};
         const XOwned<XVisualInfo> chosen(glXChooseVisual(s.display, 0, attributes));
         // The second result should be null. It is wrapped as well, so that a visual returned by
         // mistake is freed while the row fails.
         return chosen != nullptr &&
                !XOwned<XVisualInfo>(glXChooseVisual(s.display, kNoScreen, attributes));
     }},
    {"glXChooseFBConfig and glXChooseFBConfigSGIX",
     [](Scene& s, Round&) {
         int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
         int count = 0;
         int sgixCount = 0;
         const XOwned<GLXFBConfig> configs(glXChooseFBConfig(s.display, 0, attributes, &count));
         const XOwned<GLXFBConfigSGIX> sgix(
             glXChooseFBConfigSGIX(s.display, 0, attributes, &sgixCount));
         // The order matters: the last call writes to count again, so the comparisons with it have
         // to come first.
         return count > 0 && count == sgixCount &&
                !XOwned<GLXFBConfig>(glXChooseFBConfig(s.display, kNoScreen, attributes, &count));
     }},
    {"glXGetFBConfigs",
     [](Scene& s, Round&) {
         int count = 0;
         const XOwned<GLXFBConfig> configs(glXGetFBConfigs(s.display, 0, &count));
         return count > 0 && !XOwned<GLXFBConfig>(glXGetFBConfigs(s.display, kNoScreen, &count));
     }},
    {"glXGetFBConfigAttrib and glXGetFBConfigAttribSGIX",
     [](Scene& s, Round&) {
         int value = 0;
         int sgixValue = 0;
         // The conditions run from left to right, and the call with a null configuration comes
         // last, after value has been compared, because it is given the same variable.
         return glXGetFBConfigAttrib(s.display, s.config, GLX_VISUAL_ID, &value) == Success &&
                glXGetFBConfigAttribSGIX(s.display, s.config, GLX_VISUAL_ID, &sgixValue) ==
                    Success &&
                value == static_cast<int>(s.visual->visualid) && value == sgixValue &&
                glXGetFBConfigAttrib(s.display, nullptr, GLX_VISUAL_ID, &value) != Success;
     }},
    {"glXGetVisualFromFBConfig and glXGetVisualFromFBConfigSGIX",
     [](Scene& s, Round&) {
         // Both names must lead from the configuration back to the visual that the scene took from
         // it. The results are owned, so they are freed when the row returns.
         const XOwned<XVisualInfo> visual(glXGetVisualFromFBConfig(s.display, s.config));
         const XOwned<XVisualInfo> sgix(glXGetVisualFromFBConfigSGIX(s.display, s.config));
         return visual && sgix && visual->visualid == s.visual->visualid &&
                sgix->visualid == s.visual->visualid &&
                !XOwned<XVisualInfo>(glXGetVisualFromFBConfig(s.display, nullptr));
     }},
    {"glXGetFBConfigFromVisualSGIX",
     [](Scene& s, Round&) {
         return glXGetFBConfigFromVisualSGIX(s.display, s.visual.get()) != nullptr &&
                glXGetFBConfigFromVisualSGIX(s.display, nullptr) == nullptr;
     }},
    {"glXGetConfig",
     [](Scene& s, Round&) {
         int useGl = False;
         // Only the screen is wrong in this copy, so the answer has to be GLX_BAD_SCREEN and no
         // complaint about the visual.
         XVisualInfo elsewhere = *s.visual;
         elsewhere.screen = kNoScreen;
         return glXGetConfig(s.display, s.visual.get(), GLX_USE_GL, &useGl) == Success &&
                useGl == True &&
                glXGetConfig(s.display, &elsewhere, GLX_USE_GL, &useGl) == GLX_BAD_SCREEN;
     }},
    {"glXGetProcAddress",
     [](Scene&, Round&) {
         // The address must be that of the very function this program links to. A name that merely
         // starts like a GLX function must give null, not some stub.
         return glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXMakeCurrent")) ==
                    reinterpret_cast<__GLXextFuncPtr>(glXMakeCurrent) &&
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXNone")) == nullptr;
     }},
    {"glXGetInterposerInfoQOR",
     [](Scene& s, Round&) {
         const char* version = nullptr;
         int event = 0;
         glXGetInterposerInfoQOR(s.display, &version, &event);
         return version != nullptr;
     }},
    {"glXCreateOverlayTGS", [](Scene&, Round&) { return glXCreateOverlayTGS() == 0; }},
    {"glXDisableXineramaQOR, too late",
     [](Scene& s, Round&) { return glXDisableXineramaQOR(s.display) == False; }},
    // Last, since the program stays multi-threaded.
    {"glXInitThreadsQOR", [](Scene&, Round&) { return glXInitThreadsQOR() == True; }},
    {"the end of a thread whose context is current, which releases it",
     [](Scene& s, Round&) {
         bool made = false;
         // The thread ends with the context still current. A context can be current on only one
         // thread at a time, so the binding on the next line works only if the thread's end has
         // released it. The join also orders the write to made before its use.
         std::thread([&] { made = bind(s, s.window, s.context); }).join();
         return made && bind(s, s.window, s.context);
     }},
};

// The spans point into tables that last as long as the program, so the caller may keep them.
std::span<const Call> callsOf(Family family) {
    switch (family) {
        case Family::Binding: return kBindings;
        case Family::Contexts: return kContexts;
        case Family::Drawables: return kDrawables;
        case Family::InAContext: return kInAContext;
        case Family::Queries: return kQueries;
    }
    // Reached only for a value outside the enumeration, for which there are no calls to make.
    return {};
}

/// The call under way, for the message of a process that the library ends.
std::atomic<const char*> callUnderWay = nullptr;

// Runs as the handler of SIGABRT, so it keeps to write and strlen, which a handler may call, and
// stays away from streams and allocation. When it returns, abort still ends the process.
void sayWhichCallEnded(int) {
    const char* name = callUnderWay;
    constexpr char kPrefix[] = "during ";
    // The array's size counts the terminating zero, so one is taken off: 7 bytes of 8 are written.
    // Before the first call is under way the name is null, and the message stops after the prefix.
    if (write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1) < 0 || !name) return;
    if (write(STDERR_FILENO, name, std::strlen(name)) < 0) return;
    if (write(STDERR_FILENO, "\n", 1) < 0) return;
}

class GlxCallsBesideErrors : public ErrorThreadTest,
                             public testing::WithParamInterface<std::tuple<Stand, Beside, Family>> {
protected:
    void SetUp() override {
        // Has to come first, because everything after it works on the fixture's display and
        // server.
        connectTo(stand());
        // The handler holds for the whole process and isn't put back by TearDown.
        std::signal(SIGABRT, sayWhichCallEnded);
        scene_.emplace(Scene{.display = display,
                             .stand = stand(),
                             .server = stand().screens > 0 ? &server() : nullptr,
                             .config = usualConfig()});
        Scene& s = *scene_;
        s.visual = visualOf(s.config);
        // The headless server counts as zero screens, which would otherwise be a division by zero
        // on the next line.
        const int screens = std::max(stand().screens, 1);
        const int edge = DisplayWidth(display, 0) / screens;
        // Centres the window on the edge. On a wall 2048 wide with 2 screens the edge is at 1024,
        // and half of the window lies on each side of it. With a single screen the edge is the
        // right border of the display.
        s.place = {edge - kSmallWindow.width / 2, 10, kSmallWindow.width, kSmallWindow.height};
        s.window = s.newWindow();
        s.secondWindow = s.newWindow();
        s.context = glXCreateNewContext(display, s.config, GLX_RGBA_TYPE, nullptr, True);
        // Made from the same configuration as the first context, so that state can be copied
        // between the two and both fit the same windows.
        s.other = glXCreateNewContext(display, s.config, GLX_RGBA_TYPE, nullptr, True);
        // A GLX pixmap needs an X pixmap of its configuration's depth, so the depth comes from the
        // visual.
        s.pixmap = XCreatePixmap(display, s.window, kSmallWindow.width, kSmallWindow.height,
                                 s.visual->depth);
        s.font = XLoadFont(display, "fixed");
        // The name of the first display leads the new connection to the same server.
        s.secondDisplay = openDisplay(DisplayString(display));
        s.elsewhere = std::make_unique<GlWindow>(s.secondDisplay.get(), s.place);
        // The rounds run on threads of their own, where a context that was still current on this
        // thread could not be bound. The release comes last for that reason.
        ASSERT_TRUE(s.context && s.other && release(s));
        // Measured once, when the scene is complete, and left at 0 for the other kinds, which
        // never push.
        if (beside() == Beside::RequestsFarAhead) distance_ = xlibRoundTripDistance(display);
    }

    void TearDown() override {
        // The scene holds the contexts as plain handles that nothing frees, so they are destroyed
        // here while it still exists.
        glXDestroyContext(display, scene_->context);
        glXDestroyContext(display, scene_->other);
        scene_->elsewhere.reset();
        // Taken after the window on the second display has gone, so errors from its removal are
        // included, and before the scene closes that connection.
        errors.take(scene_->secondDisplay.get());
        scene_.reset();
    }

    static const Stand& stand() { return std::get<0>(GetParam()); }
    static Beside beside() { return std::get<1>(GetParam()); }
    static Family family() { return std::get<2>(GetParam()); }

    /// On the GLX thread.
    int failedRounds(const Call& call, const std::atomic<int>& loops) {
        // Together with the loop's condition this gives every call its overlap. If the other
        // thread has done 10 loops by now, the rounds go on until it reaches 12, and there are at
        // least 4 of them. The loop ends only because that thread keeps running until all calls
        // are done.
        const int loopsBefore = loops;
        const bool overlap = beside() != Beside::RequestsFarAhead;
        int failed = 0;
        // Without the other thread there are exactly 4 rounds. They start from 0, 1, 2 and 3
        // requests short of Xlib's round trip, so a call is caught at the brink if it sends up to
        // 3 requests before it takes a lock.
        for (int round = 0; round < kRounds || (overlap && loops < loopsBefore + kOverlap);
             ++round) {
            Round made;
            if (call.prepare) call.prepare(*scene_, made);
            // Has to stand directly before the call: requests or replies in between would shift
            // the distance.
            if (!overlap) pushFarAhead(display, distance_, round);
            // A false result adds 1. The rounds go on after a failure, so the count says how many
            // of them failed.
            failed += !call.call(*scene_, made);
            // Also runs after a failed call, so each round starts with no context current and no
            // script in force.
            tidy(*scene_, made);
        }
        return failed;
    }

    // Empty until SetUp has a connection, since the scene can't be put together without one.
    std::optional<Scene> scene_;
    unsigned long distance_ = 0;
};

TEST_P(GlxCallsBesideErrors, NeitherStallNorWaitUnderALock) {
    std::atomic<bool> stop = false;
    std::atomic<int> loops = 0;
    // Declared after the two atomics that its thread refers to, so it is destroyed, and joined,
    // before they are.
    std::optional<std::jthread> other;
    if (beside() != Beside::RequestsFarAhead) {
        const Errors kind = beside() == Beside::ErrorsBeforeReplies ? Errors::BeforeTheReply
                                                                    : Errors::InPlaceOfTheReply;
        // The kind is copied, because it is a local of this block and gone before the thread ends.
        // The atomics and the display are reached by reference, so that the thread sees stop
        // change.
        other.emplace([&, kind] { earnErrors(display, kind, stop, loops); });
    }
    int theirs = 0;
    for (const Call& call : callsOf(family())) {
        // A row that doesn't apply is left out silently, so its refusal scripts never touch a
        // stand that lacks what they need.
        if (call.appliesOn && !call.appliesOn(stand())) continue;
        // Set before the thread starts, so the handler names the right call even if the process
        // ends in the prepare step.
        callUnderWay = call.name;
        // Every call gets a fresh thread, which begins without a current context, while this one
        // is free to watch over it.
        std::future<int> failures =
            std::async(std::launch::async, [&] { return failedRounds(call, loops); });
        EXPECT_EQ(failuresOf(failures, call.name), 0) << call.name;
        // Taken after each call so that the list stays short. MapWindow and GetGeometry mark the
        // errors of the other thread, while errors of the calls under test are dropped uncounted.
        theirs += static_cast<int>(std::ranges::count_if(errors.take(display), [](const auto& e) {
            return e.request_code == X_MapWindow || e.request_code == X_GetGeometry;
        }));
    }
    // Has to be set before the join, which would otherwise wait for a thread that never ends.
    stop = true;
    if (other) other->join();
    // Works in both directions. Beside an error thread its errors must have reached the handler,
    // or the overlap proved nothing. Without one no such error may appear, even though many rows
    // name windows that don't exist.
    EXPECT_EQ(theirs > 0, other.has_value());
    // The other thread may have earned more errors between the last count and its end, and these
    // are cleared away too.
    errors.take(display);
}

constexpr Stand kStands[] = {kIndirect, kIndirectWall, kDirect, kDirectWall};

std::string nameOf(Beside beside) {
    switch (beside) {
        case Beside::ErrorsBeforeReplies: return "ErrorsBeforeReplies";
        case Beside::ErrorsInPlaceOfReplies: return "ErrorsInPlaceOfReplies";
        case Beside::RequestsFarAhead: return "RequestsFarAhead";
    }
    // Only a value outside the enumeration gets here, since each enumerator returns from the
    // switch.
    return "";
}

std::string nameOf(Family family) {
    switch (family) {
        case Family::Binding: return "Binding";
        case Family::Contexts: return "Contexts";
        case Family::Drawables: return "Drawables";
        case Family::InAContext: return "InAContext";
        case Family::Queries: return "Queries";
    }
    return "";
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Stand, Beside, Family>>& instance) {
    // The stand comes first, then the family, then what stands beside it, so a name ends for
    // example in BindingRequestsFarAhead. The three parts together keep the names distinct, as
    // GoogleTest requires.
    return std::get<0>(instance.param).name + nameOf(std::get<2>(instance.param)) +
           nameOf(std::get<1>(instance.param));
}

// With 3 kinds and 5 families, the 4 stands of the first suite make 60 instances, and the single
// stand of the second makes 15.
const auto kBesides = testing::Values(Beside::ErrorsBeforeReplies, Beside::ErrorsInPlaceOfReplies,
                                      Beside::RequestsFarAhead);
const auto kFamilies = testing::Values(Family::Binding, Family::Contexts, Family::Drawables,
                                       Family::InAContext, Family::Queries);

// The prefix is empty here, so the second instantiation of the same suite needs one of its own.
// The lambda is there because nameOf is overloaded and can't be passed by its bare name.
INSTANTIATE_TEST_SUITE_P(, GlxCallsBesideErrors,
                         testing::Combine(testing::ValuesIn(kStands), kBesides, kFamilies),
                         [](const auto& instance) { return nameOf(instance); });

// A server of GLX 1.2 is sent SGIX requests in place of GLX 1.3's, and the Qor server answers
// them, so the same calls wait for it where they would not on the roads above.
INSTANTIATE_TEST_SUITE_P(OnGlx12, GlxCallsBesideErrors,
                         testing::Combine(testing::Values(kIndirectWallGlx12), kBesides, kFamilies),
                         [](const auto& instance) { return nameOf(instance); });

}  // namespace
}  // namespace qor::test
