#include "glx/glx_strings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/extension_list.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/xlib_guards.h"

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

    const ExclusiveDisplay exclusive(dpy);
    const auto cachedIn = [&](char*& cache) {
        if (!cache) cache = QueryServerString(connectionOf(*display), screen, name).release();
        return cache;
    };
    switch (name) {
        case GLX_VENDOR: return record->vendorString = cachedIn(display->serverVendor);
        case GLX_VERSION: return record->versionString = cachedIn(display->serverVersion);
        case GLX_EXTENSIONS: return cachedIn(record->extensionsString);
        default: return nullptr;
    }
}

const char* __glXQueryExtensionsString(Display* dpy, int screen) {
    const char* serverExtensions = __glXQueryServerString(dpy, screen, GLX_EXTENSIONS);
    if (!serverExtensions) return nullptr;

    const ExclusiveDisplay exclusive(dpy);
    char*& usable = setUpScreen(dpy, screen)->usableExtensionsString;
    if (!usable) usable = combine_strings(GLXClientExtensions, serverExtensions).release();
    return usable;
}

}  // namespace qor
