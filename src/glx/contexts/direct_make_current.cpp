#include "glx/contexts/direct_make_current.h"

#include "context/current_context.h"
#include "direct/binding.h"
#include "direct/drawable_list.h"
#include "direct/interposer.h"
#include "glx/contexts/make_current.h"
#include "glx/display/display_setup.h"
#include "multiscreen/dispatch_mode.h"
#include "multiscreen/screen_binding.h"
#include "multiscreen/xinerama_global.h"
#include "wire/display_and_hash_lock.h"
#include "wire/protocol.h"

namespace qor {
namespace {

/// A core module draws to the X pixmap behind a GLX pixmap.
XID withoutGlxPixmap(const GlxDisplayPrivate& display, XID drawable) {
    for (const GlxPixmapLink& link : LinkedList(display.pixmapLinkList)) {
        if (link.glxPixmap == drawable) return link.xPixmap;
    }
    return drawable;
}

bool isBoundTo(const GlxClientContext& context, const Binding& binding) {
    if (isChain(context) && !context.xineramaGlobal->fullyBound) return false;
    return context.drawDrawable && context.drawXid == binding.draw &&
           context.readXid == binding.read;
}

bool hasLostADrawable(const GlxClientContext& context) {
    const unsigned slot = callersHashSlot();
    return isGone(*context.drawDrawable, slot) ||
           (context.readDrawable && isGone(*context.readDrawable, slot));
}

/// What the core module of `context` is told that it replaces. A context of another display may
/// belong to another module, whose rendering context would mean nothing to this one.
GlxClientContext& replacedIn(const GlxClientContext& context, GlxClientContext& previous) {
    const bool sameModule = previous.isDirect && previous.screenRecord &&
                            previous.screenRecord->bindContext == context.screenRecord->bindContext;
    return sameModule ? previous : dummyContext;
}

bool bind(GlxDisplayPrivate& display, GlxClientContext& context, GlxClientContext& previous,
          const Binding& binding) {
    if (isChain(context)) {
        return bindScreens(display, binding.draw, binding.read, context, previous);
    }
    const unsigned slot = callersHashSlot();
    cglxdFreeZombieGlxDrawables(previous, slot);
    return cglxdMakeGlxDrawCurrent(display, binding.draw, binding.read, context, previous, slot);
}

bool unbind(GlxClientContext& head) {
    detachWorkers(head);
    for (GlxClientContext& screen : screensOf(head)) {
        if (!unbindContext(screen)) return false;
    }
    return true;
}

bool release(GlxClientContext& current) {
    drainScreens(current);
    disownDrawables(current, callersHashSlot());
    if (!unbind(current)) return false;
    abandonCurrentContext();
    catchUpInterposer();
    return true;
}

}  // namespace

// What a core module does takes no lock of the display's, and may wait for its device, so a direct
// make-current lets go of the display before it calls the module. Its own questions to the server
// about new drawables go aside, and the caller has claimed the context being bound meanwhile.
Bool cglxdMakeCurrent(Display* dpy, XID draw, XID read, GlxClientContext* context) {
    GlxClientContext& previous = __glXGetCurrentMasterContext();
    if (!context) {
        letGoOfDisplay();
        return release(previous);
    }

    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return False;
    const Binding binding{dpy, withoutGlxPixmap(*display, draw), withoutGlxPixmap(*display, read),
                          kNoContextTag};
    // The core module draws through a connection of its own, which must find the drawables there.
    XFlush(dpy);
    letGoOfDisplay();

    drainScreens(previous);
    if (context == &previous && isBoundTo(previous, binding)) return !hasLostADrawable(previous);
    if (!bind(*display, *context, replacedIn(*context, previous), binding)) return False;
    if (context != &previous && !isDummy(previous) && !unbind(previous)) {
        unbind(*context);
        return False;
    }

    becomeCurrent(*context, binding);
    if (isChain(*context)) startRendering(*context);
    catchUpInterposer();
    return True;
}

}  // namespace qor
