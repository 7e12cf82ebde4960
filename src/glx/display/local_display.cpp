/*
 * Judges by name and by trial whether a display can be rendered to directly. The name test takes
 * the text before the first colon, accepts a few fixed words, and otherwise compares it with this
 * machine's own name, address and canonical name, leaving the resolver lookups until the plain
 * comparison has failed. The trial is separate: it grabs a screen's root window and releases it at
 * once.
 */
#include "glx/display/local_display.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/bytes.h"
#include "context/process_settings.h"
#include "glx/display/display_setup.h"
#include "pxa/pxa.h"

namespace qor {
namespace {

constexpr std::size_t kHostNameCapacity = 128;

/// The result of a host lookup. gethostbyname() would keep it where other threads overwrite it.
class HostEntry {
public:
    explicit HostEntry(const char* name) {
        int error = 0;
        gethostbyname_r(name, &entry_, strings_, sizeof strings_, &found_, &error);
    }
    // A copy would still point into the original, because found_ refers to entry_ and the entry's
    // pointers lead into strings_.
    HostEntry(const HostEntry&) = delete;
    HostEntry& operator=(const HostEntry&) = delete;

    explicit operator bool() const { return found_ != nullptr; }
    const hostent* operator->() const { return found_; }

private:
    static constexpr std::size_t kStringsCapacity = 4096;

    hostent entry_{};
    char strings_[kStringsCapacity];
    hostent* found_ = nullptr;
};

bool isThisHost(const char* host) {
    char ownName[kHostNameCapacity] = {};
    // The last byte is held back and stays zero, so a name cut short is still terminated.
    if (gethostname(ownName, sizeof ownName - 1) != 0) return false;
    if (std::strcmp(host, ownName) == 0) return true;

    const HostEntry own(ownName);
    if (!own) return false;
    if (std::strcmp(host, GetAddress(own->h_addr_list)) == 0) return true;

    const HostEntry other(host);
    return other && std::strcmp(own->h_name, other->h_name) == 0;
}

}  // namespace

bool isLocalDisplayName(std::string_view name) {
    const std::size_t hostLength = name.find(':');
    // npos is larger than any capacity, so this also catches a missing colon. A host of 127
    // characters passes and leaves room for its terminator below.
    if (hostLength >= kHostNameCapacity) return false;  // or there is no colon

    const std::string_view host(name.data(), hostLength);
    if (host.empty() || host == "localhost" || host == "unix" || host == "shmLink") return true;

    char terminated[kHostNameCapacity] = {};
    std::memcpy(terminated, host.data(), host.size());
    return isThisHost(terminated);
}

const char* GetAddress(const char* const* addresses) {
    const char* text = "";
    // Each conversion overwrites the one before in inet_ntoa's buffer, which is why the last
    // address is what remains.
    for (; *addresses; ++addresses) text = inet_ntoa(load<in_addr>(*addresses));
    return text;
}

bool IsPxaPossible(Display* dpy, int screen) {
    const char* testModule = std::getenv("QOR_OGL_DPTESTSO");
    if (testModule && std::strstr(testModule, "oglQORWdpa")) return false;

    Drawable root = None;
    if (__glXineramaDisabled) {
        const GlxDisplayPrivate* display = __glXCommonInit(dpy);
        if (!display) return false;
        root = display->screenDrawables[screen];
    } else {
        root = RootWindow(dpy, screen);
    }
    PxaGrab* grab = XPxaGrabDrawable(dpy, root);
    if (!grab) return false;
    XPxaUnGrabDrawable(grab);
    return true;
}

}  // namespace qor
