/*
 * Turns an X error code into GLX text, using the code's distance from the extension's first error
 * as both the database key and the index of the fallback name.
 */
#include "glx/display/error_strings.h"

#include <GL/glx.h>

#include <cstdio>
#include <iterator>

namespace qor {
namespace {

/// For when Xlib's error database has no text, by offset from the first GLX error.
constexpr const char* error_list[] = {
    "GLXBadContext",       "GLXBadContextState", "GLXBadDrawable",
    "GLXBadPixmap",        "GLXBadContextTag",   "GLXBadCurrentWindow",
    "GLXBadRenderRequest", "GLXBadLargeRequest", "GLUnsupportedPrivateRequest",
    "GLXBadFBConfig",      "GLXBadPbuffer",      "GLXBadCurrentDrawable",
};

}  // namespace

char* __glXErrorString(Display* dpy, int code, XExtCodes* codes, char* buffer, int size) {
    // A code below first_error wraps to a huge value, so one comparison rejects both ends: with
    // first_error 160, code 162 gives 2 and 159 gives 4294967295.
    const auto offset = static_cast<unsigned>(code - codes->first_error);
    if (offset >= std::size(error_list)) return nullptr;

    char key[sizeof GLX_EXTENSION_NAME ".99"];
    std::snprintf(key, sizeof key, "%s.%u", GLX_EXTENSION_NAME, offset);
    XGetErrorDatabaseText(dpy, "XProtoError", key, error_list[offset], buffer, size);
    return buffer;
}

}  // namespace qor
