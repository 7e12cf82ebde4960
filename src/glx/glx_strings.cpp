#include "glx/glx_strings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/extension_list.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/xlib_guards.h"
#include "threads/scoped_lock.h"

namespace qor {
namespace {

constexpr char GLXClientVersion[] = "1.3 Qor OpenGL 1.3 patch 246802-46 for Velonix";

enum class GlxReach { Exported, Unexported };

struct GlxExtension {
    GlxReach reach;
    std::string_view name;
};

constexpr GlxExtension kGlxExtensions[] = {
#define GLX_EXTENSION(reach, name, entryPoints) {GlxReach::reach, name},
#include "glx/glx_extensions.def"
#undef GLX_EXTENSION
};

/// The client string names only the extensions whose entry points are all exported, each followed
/// by a blank.
constexpr auto kClientExtensionsText = [] {
    constexpr std::size_t kSize = [] {
        std::size_t size = 1;
        for (const GlxExtension& extension : kGlxExtensions) {
            if (extension.reach == GlxReach::Exported) size += extension.name.size() + 1;
        }
        return size;
    }();
    std::array<char, kSize> text{};
    char* next = text.data();
    for (const GlxExtension& extension : kGlxExtensions) {
        if (extension.reach != GlxReach::Exported) continue;
        next = std::ranges::copy(extension.name, next).out;
        *next++ = ' ';
    }
    return text;
}();

constexpr const char* GLXClientExtensions = kClientExtensionsText.data();

/// Guards the strings that the display and screen records keep, and nothing else: it is never
/// held while the server is asked, nor around any call of Xlib's.
constinit mutex_t stringsLock{};

/// What `cache` holds, or else what `ask` returns, kept there; and the same in `copy`, if given.
///
/// The server is asked with no lock held. Xlib calls the program's error handler under
/// XLockDisplay, on whichever thread reads the error, and that thread may be waiting for a reply
/// that comes before ours: a lock held here across the wait could be one that it waits for. Two
/// threads may therefore both ask; the first answer is kept and the other freed.
template <typename Ask>
const char* keptIn(char*& cache, const char** copy, Ask ask) {
    const auto keep = [&] {
        if (copy) *copy = cache;
        return cache;
    };
    {
        const ScopedLock lock(stringsLock);
        if (cache) return keep();
    }
    HeapPtr<char[]> answer = ask();
    const ScopedLock lock(stringsLock);
    if (!cache) cache = answer.release();
    return keep();
}

}  // namespace

HeapPtr<char[]> QueryServerString(Connection connection, int screen, int name) {
    struct StringFields {
        uint32_t unused;
        uint32_t size;
    };
    Request request(connection, GlxRequest::QueryServerString, {screen, name});
    Reply reply = request.awaitReply();
    const std::size_t size = reply.fields<StringFields>().size;
    if (!reply || size > reply.remaining()) return nullptr;

    HeapPtr<char[]> text = allocateArray<char>(size + 1);
    if (!text || !reply.read(writableBytesAt(text.get(), size))) return nullptr;
    return text;
}

HeapPtr<char[]> combine_strings(std::string_view first, std::string_view second) {
    const bool secondIsShorter = second.size() < first.size();
    std::string_view shorter = secondIsShorter ? second : first;
    const std::string_view longer = secondIsShorter ? first : second;

    HeapPtr<char[]> common = allocateArray<char>(shorter.size() + sizeof " ");
    if (!common) return nullptr;
    char* next = common.get();
    while (!shorter.empty()) {
        const std::string_view name = takeName(shorter);
        if (name.empty() || !checkExtension(name, longer)) continue;
        next = std::copy(name.begin(), name.end(), next);
        *next++ = ' ';
    }
    return common;
}

HeapPtr<char[]> get_glx_client_extensions_string() {
    return HeapPtr<char[]>(strdup(GLXClientExtensions));
}

const char* __glXGetClientString(Display*, int name) {
    switch (name) {
        case GLX_VENDOR: return GLXClientVendorName;
        case GLX_VERSION: return GLXClientVersion;
        case GLX_EXTENSIONS: return GLXClientExtensions;
        default: return nullptr;
    }
}

const char* __glXQueryServerString(Display* dpy, int screen, int name) {
    GlxDisplayPrivate* display = __glXCommonInit(dpy);
    GlxScreenRecord* record = display ? findScreenRecord(*display, screen) : nullptr;
    if (!record || !record->configs) return nullptr;

    const auto cachedIn = [&](char*& cache, const char** copy = nullptr) {
        return keptIn(cache, copy,
                      [&] { return QueryServerString(connectionOf(*display), screen, name); });
    };
    switch (name) {
        case GLX_VENDOR: return cachedIn(display->serverVendor, &record->vendorString);
        case GLX_VERSION: return cachedIn(display->serverVersion, &record->versionString);
        case GLX_EXTENSIONS: return cachedIn(record->extensionsString);
        default: return nullptr;
    }
}

const char* __glXQueryExtensionsString(Display* dpy, int screen) {
    const char* serverExtensions = __glXQueryServerString(dpy, screen, GLX_EXTENSIONS);
    if (!serverExtensions) return nullptr;

    GlxScreenRecord* record = setUpScreen(dpy, screen);
    if (!record) return nullptr;
    return keptIn(record->usableExtensionsString, nullptr,
                  [&] { return combine_strings(GLXClientExtensions, serverExtensions); });
}

}  // namespace qor
