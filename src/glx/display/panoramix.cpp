#include "glx/display/panoramix.h"

#include <X11/Xlib.h>
#include <X11/extensions/panoramiXext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "context/process_settings.h"
#include "context/thread_library.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/display/extension_entries.h"
#include "glx/display/library_startup.h"
#include "multiscreen/render_mode_switch.h"
#include "wire/screen_drawables.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

int __glXClosePanoramiXDisplay(Display* dpy, XExtCodes* codes);

constinit ExtensionEntries panoramiX_ext_info("XINERAMA", /*eventCount=*/0,
                                              {.close_display = __glXClosePanoramiXDisplay});

int __glXClosePanoramiXDisplay(Display* dpy, XExtCodes*) { return panoramiX_ext_info.remove(dpy); }

bool queryScreens(GlxDisplayPrivate& display) {
    Display* dpy = display.display;
    const Window root = DefaultRootWindow(dpy);
    XPanoramiXInfo info{};

    if (!XPanoramiXQueryVersion(dpy, &display.panoramiXMajorVersion,
                                &display.panoramiXMinorVersion)) {
        return false;
    }
    if (!XPanoramiXGetState(dpy, root, &info)) return false;
    display.multiScreenActive = info.State != 0;

    if (!XPanoramiXGetScreenCount(dpy, root, &info)) return false;
    if (info.ScreenCount > kMaxPhysicalScreens) return false;
    display.screenCount = info.ScreenCount;

    for (int screen = 0; screen < display.screenCount; ++screen) {
        if (!XPanoramiXGetScreenSize(dpy, root, screen, &info)) return false;
        display.screenWidths[screen] = info.width;
        display.screenHeights[screen] = info.height;
    }

    const std::optional<ScreenDrawables> roots = __glXPanoramiXInfo(display, root);
    if (!roots) return false;
    std::copy(roots->ids.begin(), roots->ids.end(), display.screenDrawables);
    return true;
}

void applyUserSetting(GlxDisplayPrivate& display) {
    const char* variable = std::getenv("QOR_OGL_XINERAMA");
    const std::string_view setting = variable ? variable : "";

    if (__glXineramaDisabled || setting == "off") {
        display.multiScreenActive = false;
        __glXineramaDisabled = true;
        if (xiPrintMessage) std::fputs("\nDisable OpenGL Xinerama feature!\n\n", stderr);
    }
    if (!display.multiScreenActive) return;
    if (setting != "singlethread") __glXInitThreadLibrary();
    if (setting == "multithread") xiMinScnForMTMode = 0;
}

}  // namespace

bool probePanoramiX(GlxDisplayPrivate& display) {
    const XExtCodes* codes = panoramiX_ext_info.codesOn(display.display);
    if (!codes) return true;

    display.panoramiXPresent = true;
    display.panoramiXFirstEvent = codes->first_event;
    display.panoramiXFirstError = codes->first_error;
    if (!queryScreens(display)) return false;
    applyUserSetting(display);
    if (display.multiScreenActive) {
        XESetWireToEvent(display.display, display.firstEvent, __glXineramaConfigNotifyFunc);
    }
    return true;
}

Bool __glXDisableXineramaQOR(Display* dpy) {
    if (libraryHasStarted()) {
        std::fputs(
            "glXDisableXineramaQOR must be called before any other"
            " GLX functions except glXQueryExtension and glXGetClientString!\n",
            stderr);
        return False;
    }
    __glXineramaDisabled = true;
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    if (!display || !display->panoramiXPresent) __glXineramaDisabled = false;
    return display != nullptr;
}

}  // namespace qor
