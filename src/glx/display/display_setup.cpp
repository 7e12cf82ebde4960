#include "glx/display/display_setup.h"

#include <X11/extensions/Xext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/heap.h"
#include "context/current_context.h"
#include "context/process_settings.h"
#include "context/server_wait.h"
#include "direct/interposer.h"
#include "glx/back_ends.h"
#include "glx/configs/screen_configs.h"
#include "glx/display/display_close.h"
#include "glx/display/error_strings.h"
#include "glx/display/extension_entries.h"
#include "glx/display/library_startup.h"
#include "glx/display/panoramix.h"
#include "glx/glx_strings.h"
#include "glx/xlib_guards.h"
#include "indirect/client_info.h"
#include "wire/render_buffer.h"
#include "wire/request.h"

namespace qor {
namespace {

int __glXCloseDisplay(Display* dpy, XExtCodes* codes);

constinit const ExtensionEntries __glXExtensionInfo(GLX_EXTENSION_NAME, __glXCloseDisplay,
                                                    __glXErrorString);

/// Null, with Xlib's usual complaint, if the server has no GLX.
const XExtCodes* __glXFindDisplay(Display* dpy) {
    const XExtCodes* codes = __glXExtensionInfo.codesOn(dpy);
    if (!codes) XMissingExtension(dpy, GLX_EXTENSION_NAME);
    return codes;
}

XExtData** extensionDataOf(Display* dpy) { return XEHeadOfExtensionList({.display = dpy}); }

GlxDisplayPrivate* recordIn(const XExtData* data) {
    return data ? reinterpret_cast<GlxDisplayPrivate*>(data->private_data) : nullptr;
}

GlxDisplayPrivate* findRecord(Display* dpy, const XExtCodes& codes) {
    return recordIn(XFindOnExtensionList(extensionDataOf(dpy), codes.extension));
}

/// Xlib calls this while the connection still works, and then frees the display's entries.
int __glXCloseDisplay(Display* dpy, XExtCodes* codes) {
    if (GlxDisplayPrivate* display = findRecord(dpy, *codes)) detachFromDisplay(*display);
    return 0;
}

/// Xlib calls this after the connection is closed.
int __glXFreeDisplayPrivate(XExtData* data) {
    freeDisplayRecord(recordIn(data));
    return 0;
}

bool agreeOnVersion(GlxDisplayPrivate& display) {
    struct Version {
        uint32_t major;
        uint32_t minor;
    };
    Request request(connectionOf(display), GlxRequest::QueryVersion,
                    {kClientMajorVersion, kClientMinorVersion});
    const auto server = request.awaitReply().fields<Version>();
    if (server.major != kClientMajorVersion) return false;
    display.serverMajorVersion = kClientMajorVersion;
    display.serverMinorVersion = static_cast<int>(std::min(server.minor, kClientMinorVersion));
    return true;
}

bool isQorServer(const GlxDisplayPrivate& display) {
    const HeapPtr<char[]> vendor =
        QueryServerString(connectionOf(display), DefaultScreen(display.display), GLX_VENDOR);
    return vendor && std::strcmp(vendor.get(), GLXClientVendorName) == 0;
}

bool learnAboutServer(GlxDisplayPrivate& display) {
    if (!agreeOnVersion(display)) return false;
    xiPrintMessage = std::getenv("QOR_OGL_SHOW_LIBS") != nullptr;
    display.isQorServer = isQorServer(display);
    if (display.isQorServer && !probePanoramiX(display)) return false;
    return AllocAndFetchScreenConfigs(display);
}

GlxDisplayPrivate* findRecordLocked(Display* dpy, const XExtCodes& codes) {
    const DisplayListsLock lock(dpy);
    return findRecord(dpy, codes);
}

/// The record is built with no lock held, since learning about the server takes round trips: Xlib
/// calls the program's error handler under XLockDisplay, on whichever thread reads the error, and
/// that thread may be waiting for a reply that comes before ours. So two threads that make the
/// first GLX call on a display at once may both build one; the record that is in the list first
/// is kept, and the other freed.
GlxDisplayPrivate* buildRecord(Display* dpy, const XExtCodes& codes) {
    HeapPtr<XExtData> data = allocate<XExtData>();
    HeapPtr<GlxDisplayPrivate> display = allocateCopy(GlxDisplayPrivate{
        .display = dpy,
        .majorOpcode = static_cast<uint8_t>(codes.major_opcode),
        .firstError = codes.first_error,
        .firstEvent = codes.first_event,
        .screenCount = ScreenCount(dpy),
    });
    HeapPtr<KeptErrors> keptErrors = allocate<KeptErrors>();
    if (!data || !display || !keptErrors) return nullptr;
    // The set-up asks no questions of the library's own, which need the kept errors.
    if (!learnAboutServer(*display)) return nullptr;
    display->keptErrors = keptErrors.release();
    // Before the record is seen, so that each thread that finds it finds it whole. A second
    // thread's information replaces the first's, which is the same.
    if (display->serverMinorVersion >= 1)
        __glXClientInfo(connectionOf(*display), display->isQorServer);
    prepareInterposer(*display);

    data->number = codes.extension;
    data->free_private = __glXFreeDisplayPrivate;
    data->private_data = reinterpret_cast<XPointer>(display.get());
    GlxDisplayPrivate* first = nullptr;
    {
        const DisplayListsLock lock(dpy);
        first = findRecord(dpy, codes);
        if (!first) XAddToExtensionList(extensionDataOf(dpy), data.release());
    }
    if (!first) return display.release();
    freeDisplayRecord(display.release());  // A core module's screen may call Xlib as it goes.
    return first;
}

}  // namespace

GlxDisplayPrivate* __glXCommonInit(Display* dpy) {
    if (!dpy || !startLibrary()) return nullptr;

    const XExtCodes* codes = __glXFindDisplay(dpy);
    if (!codes) return nullptr;
    GlxDisplayPrivate* display = findRecordLocked(dpy, *codes);
    return display ? display : buildRecord(dpy, *codes);
}

GlxDisplayPrivate* __glXSetupForCommand(Display* dpy) {
    flushRenderBuffer(__glXGetCurrentMasterContext());
    return __glXCommonInit(dpy);
}

GlxScreenRecord* setUpScreen(Display* dpy, int screen) {
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    return display ? findScreenRecord(*display, screen) : nullptr;
}

Bool __glXQueryVersion(Display* dpy, int* major, int* minor) {
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    if (!display) return False;
    if (major) *major = display->serverMajorVersion;
    if (minor) *minor = display->serverMinorVersion;
    return True;
}

Bool __glXQueryExtension(Display* dpy, int* errorBase, int* eventBase) {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!dpy || !awaitServer([&] {
            return XQueryExtension(dpy, GLX_EXTENSION_NAME, &opcode, &firstEvent, &firstError);
        })) {
        return False;
    }
    if (errorBase) *errorBase = firstError;
    if (eventBase) *eventBase = firstEvent;
    return True;
}

}  // namespace qor
