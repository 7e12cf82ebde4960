// GLX windows. Their records let direct rendering find the X window behind a GLX window's ID.

#include <GL/glx.h>

#include <optional>

#include "base/heap.h"
#include "context/thread_hash.h"
#include "direct/config_search.h"
#include "direct/glx_window_list.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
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

/// What a GLX window is on each physical screen after the first, which the record with the
/// application's own IDs serves. None of them has a count of 0.
struct FurtherScreens {
    ScreenDrawables xWindows;
    ScreenDrawables glxWindows;
    PerScreenConfigs configs;
};

/// Asks the server with no lock held, since the calling thread waits for the replies. A window
/// that lies on one screen has no further screens.
std::optional<FurtherScreens> askFurtherScreens(GlxDisplayPrivate& display, XID glxWindow,
                                                Window xWindow, int fbconfigId) {
    const std::optional<ScreenDrawables> xWindows = __glXPanoramiXInfo(display, xWindow);
    if (!xWindows) return std::nullopt;
    if (xWindows->count == 1) return FurtherScreens{};

    const std::optional<ScreenDrawables> glxWindows = __glXPanoramiXInfo(display, glxWindow);
    const std::optional<PerScreenConfigs> configs =
        __glXPanomaraiXFindFBConfig(display, fbconfigId);
    if (!glxWindows || glxWindows->count > display.screenCount || !configs) return std::nullopt;
    return FurtherScreens{*xWindows, *glxWindows, *configs};
}

void addFurtherScreens(GlxDisplayPrivate& display, XID glxWindow, const FurtherScreens& further) {
    for (int screen = 1; screen < further.glxWindows.count; ++screen) {
        addRecord(display, glxWindow, further.glxWindows.ids[screen], further.xWindows.ids[screen],
                  *further.configs[screen]);
    }
}

}  // namespace

GLXWindow glXCreateWindow(Display* dpy, GLXFBConfig config, Window win, const int*) {
    GlxFBConfig* record = configOf(config);
    if (!record || !(record->drawableType & GLX_WINDOW_BIT)) return None;

    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return None;
    const XID id = allocateXid(dpy);
    sendRequest(connectionOf(*display), GlxRequest::CreateWindow,
                {record->screen, record->fbconfigId, win, id, /*attribute pairs*/ 0});
    std::optional<FurtherScreens> further;
    if (display->multiScreenActive) {
        further = askFurtherScreens(*display, id, win, record->fbconfigId);
        if (!further) return None;
    }
    const ThreadHashLock lock;
    addRecord(*display, id, id, win, *record);
    if (further) addFurtherScreens(*display, id, *further);
    return id;
}

void glXDestroyWindow(Display* dpy, GLXWindow win) {
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    sendRequest(connectionOf(*display), GlxRequest::DestroyWindow, {win});
    const ThreadHashLock lock;
    cglxdDestroyGlxWindow(*display, win);
}
