// GLX pixmaps. An X pixmap has one at most: creating another gives the same ID again.

#include "base/heap.h"
#include "base/linked_list.h"
#include "context/thread_hash.h"
#include "direct/drawable_list.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/sgix_request.h"
#include "wire/display_and_hash_lock.h"
#include "wire/request.h"

namespace qor {
namespace {

// The member pointer chooses which ID to search by: creation looks for the X pixmap, destruction
// for the GLX one. The caller holds the hash lock, as other threads may change the list.
GlxPixmapLink* findLink(const GlxDisplayPrivate& display, XID GlxPixmapLink::*key, XID id) {
    for (GlxPixmapLink& link : LinkedList<GlxPixmapLink>(display.pixmapLinkList)) {
        if (link.*key == id) return &link;
    }
    return nullptr;
}

/// `create(display, id)` sends the request, and returns false if it is known to have been refused.
template <typename Create>
GLXPixmap linkPixmap(Display* dpy, Pixmap pixmap, Create create) {
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return None;
    // Held from the search to the insertion, or two threads could both miss the same pixmap and
    // give it two IDs. Set-up has to come before it, since __glXCommonInit() must not be called
    // with the display locked.
    const DisplayAndHashLock lock(dpy);
    // The visual or config is not compared, so a second call with a different one still gets the
    // first ID.
    if (const GlxPixmapLink* known = findLink(*display, &GlxPixmapLink::xPixmap, pixmap)) {
        return known->glxPixmap;
    }

    // The link is allocated before the request goes out, so running out of memory leaves nothing
    // behind on the server. It already points to the old head; if the request is refused, HeapPtr
    // frees it and the list is unchanged.
    HeapPtr<GlxPixmapLink> link =
        allocateCopy(GlxPixmapLink{display->pixmapLinkList, allocateXid(dpy), pixmap});
    if (!link || !create(*display, link->glxPixmap)) return None;
    display->pixmapLinkList = link.release();
    return display->pixmapLinkList->glxPixmap;
}

void destroyPixmap(Display* dpy, GlxRequest kind, GLXPixmap pixmap) {
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    // Sent even for an ID that is not in the list, and before the hash is locked.
    sendRequest(connectionOf(*display), kind, {pixmap});

    const ThreadHashLock lock;
    // Takes ownership of the list's node, which is freed on return. It must therefore be unlinked
    // first, and its xPixmap is still readable below.
    const HeapPtr<GlxPixmapLink> link(findLink(*display, &GlxPixmapLink::glxPixmap, pixmap));
    if (!link) return;
    removeFromList(display->pixmapLinkList, *link);
    if (kind == GlxRequest::DestroyGLXPixmap) cglxdDestroyGlxDrawable(*display, link->xPixmap);
}

}  // namespace

GLXPixmap __glXCreateGLXPixmap(Display* dpy, XVisualInfo* visual, Pixmap pixmap) {
    if (!visual) return None;
    return linkPixmap(dpy, pixmap, [&](const GlxDisplayPrivate& display, XID id) {
        sendRequest(connectionOf(display), GlxRequest::CreateGLXPixmap,
                    {visual->screen, visual->visualid, pixmap, id});
        return true;
    });
}

GLXPixmap __glXCreatePixmap(Display* dpy, GLXFBConfig config, Pixmap pixmap, const int*) {
    const GlxFBConfig* record = configOf(config);
    // A config that cannot draw to pixmaps is turned away before anything is sent. The caller's
    // attribute list is ignored, hence the pair count of 0 below.
    if (!record || !(record->drawableType & GLX_PIXMAP_BIT)) return None;
    return linkPixmap(dpy, pixmap, [&](const GlxDisplayPrivate& display, XID id) {
        if (!hasGlx13(display)) {
            return sendSgixRequest(display, VendorCode::CreateGLXPixmapWithConfigSGIX,
                                   {record->screen, record->fbconfigId, pixmap, id});
        }
        sendRequest(connectionOf(display), GlxRequest::CreatePixmap,
                    {record->screen, record->fbconfigId, pixmap, id, /*attribute pairs*/ 0});
        return true;
    });
}

void __glXDestroyGLXPixmap(Display* dpy, GLXPixmap pixmap) {
    destroyPixmap(dpy, GlxRequest::DestroyGLXPixmap, pixmap);
}

void __glXDestroyPixmap(Display* dpy, GLXPixmap pixmap) {
    destroyPixmap(dpy, GlxRequest::DestroyPixmap, pixmap);
}

}  // namespace qor
