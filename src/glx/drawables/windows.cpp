// GLX windows. Their records let direct rendering find the X window behind a GLX window's ID.

#include <GL/glx.h>

#include <optional>

#include "base/heap.h"
#include "context/thread_hash.h"
#include "direct/config_search.h"
#include "direct/glx_window_list.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "wire/display_and_hash_lock.h"
#include "wire/request.h"
#include "wire/screen_drawables.h"

using namespace qor;

namespace {

/// Without memory the window goes unrecorded, and still serves indirect contexts.
void addRecord(GlxDisplayPrivate& display, XID applicationId, XID glxWindow, Window xWindow,
               GlxFBConfig& config) {
    HeapPtr<GlxWindow> record = allocateCopy(GlxWindow{
        .next = display.glxWindowList,
        .applicationId = applicationId,
        .glxWindow = glxWindow,
        .xWindow = xWindow,
        .screen = config.screen,
        .fbConfig = &config,
        .screenRecord = findScreenRecord(display, config.screen),
    });
    if (record) display.glxWindowList = record.release();
}

/// The record with the application's own IDs serves screen 0.
bool addFurtherScreens(GlxDisplayPrivate& display, XID glxWindow, Window xWindow, int fbconfigId) {
    const std::optional<ScreenDrawables> xWindows = __glXPanoramiXInfo(display, xWindow);
    if (!xWindows) return false;
    if (xWindows->count == 1) return true;

    const std::optional<ScreenDrawables> glxWindows = __glXPanoramiXInfo(display, glxWindow);
    const std::optional<PerScreenConfigs> configs =
        __glXPanomaraiXFindFBConfig(display, fbconfigId);
    if (!glxWindows || glxWindows->count > display.screenCount || !configs) return false;
    for (int screen = 1; screen < glxWindows->count; ++screen) {
        addRecord(display, glxWindow, glxWindows->ids[screen], xWindows->ids[screen],
                  *(*configs)[screen]);
    }
    return true;
}

}  // namespace

GLXWindow glXCreateWindow(Display* dpy, GLXFBConfig config, Window win, const int*) {
    GlxFBConfig* record = configOf(config);
    if (!record || !(record->drawableType & GLX_WINDOW_BIT)) return None;

    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return None;
    const DisplayAndHashLock lock(dpy);
    const XID id = allocateXid(dpy);
    sendRequest(connectionOf(*display), GlxRequest::CreateWindow,
                {record->screen, record->fbconfigId, win, id, /*attribute pairs*/ 0});
    addRecord(*display, id, id, win, *record);
    if (display->multiScreenActive && !addFurtherScreens(*display, id, win, record->fbconfigId)) {
        return None;
    }
    return id;
}

void glXDestroyWindow(Display* dpy, GLXWindow win) {
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    sendRequest(connectionOf(*display), GlxRequest::DestroyWindow, {win});
    const ThreadHashLock lock;
    cglxdDestroyGlxWindow(*display, win);
}
