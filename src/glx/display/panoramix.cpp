#include "glx/display/panoramix.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/panoramiXproto.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "context/process_settings.h"
#include "context/thread_library.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/display/extension_entries.h"
#include "glx/display/library_startup.h"
#include "multiscreen/render_mode_switch.h"
#include "wire/request.h"
#include "wire/screen_drawables.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

/// Nothing of the library's needs undoing at a close. The hook marks the library's entry.
int __glXClosePanoramiXDisplay(Display*, XExtCodes*) { return 0; }

constinit const ExtensionEntries panoramiX_ext_info(PANORAMIX_PROTOCOL_NAME,
                                                    __glXClosePanoramiXDisplay);

struct VersionFields {
    uint16_t major;
    uint16_t minor;
};

struct SizeFields {
    uint32_t width;
    uint32_t height;
};

/// For the answers that come in the header's byte 1 alone.
struct NoFields {};

/// A PanoramiX reply, or nothing after an X error. Its fields are the first of the header's
/// fields; a small answer comes in `detail` instead.
template <typename Fields>
struct Answer {
    uint8_t detail;
    Fields fields;
};

/// The library sends the requests itself, as it does GLX's, rather than through the Xinerama
/// client library, whose extension utilities would enter the display in a list that every display
/// of the process shares and that closes on two threads would both free.
template <typename Fields = NoFields>
std::optional<Answer<Fields>> ask(Connection panoramiX, uint8_t request, Words fields) {
    Request sent(panoramiX, request, fields);
    const Reply reply = sent.awaitReply();
    if (!reply) return std::nullopt;
    return Answer<Fields>{reply.detail(), reply.fields<Fields>()};
}

bool queryScreens(GlxDisplayPrivate& display, const XExtCodes& codes) {
    Display* dpy = display.display;
    const Window root = DefaultRootWindow(dpy);
    const Connection panoramiX{dpy, static_cast<uint8_t>(codes.major_opcode)};

    const auto version = ask<VersionFields>(
        panoramiX, X_PanoramiXQueryVersion,
        {Word::packing(uint8_t{PANORAMIX_MAJOR_VERSION}, uint8_t{PANORAMIX_MINOR_VERSION})});
    if (!version) return false;
    display.panoramiXMajorVersion = version->fields.major;
    display.panoramiXMinorVersion = version->fields.minor;

    const auto state = ask(panoramiX, X_PanoramiXGetState, {root});
    if (!state) return false;
    display.multiScreenActive = state->detail != 0;

    const auto count = ask(panoramiX, X_PanoramiXGetScreenCount, {root});
    if (!count || count->detail > kMaxPhysicalScreens) return false;
    display.screenCount = count->detail;

    for (int screen = 0; screen < display.screenCount; ++screen) {
        const auto size = ask<SizeFields>(panoramiX, X_PanoramiXGetScreenSize, {root, screen});
        if (!size) return false;
        display.screenWidths[screen] = static_cast<int>(size->fields.width);
        display.screenHeights[screen] = static_cast<int>(size->fields.height);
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
    if (!queryScreens(display, *codes)) return false;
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
