#include "indirect/queries/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/extension_list.h"
#include "base/heap.h"
#include "indirect/client_info.h"
#include "indirect/queries/primitive_probe.h"
#include "indirect/single_request.h"
#include "state/compressed_geometry.h"

namespace qor {
namespace {

using String = HeapPtr<char[]>;

char** cacheSlotOf(StringCache& cache, GLenum name) {
    switch (name) {
        case GL_VENDOR: return &cache.vendor;
        case GL_RENDERER: return &cache.renderer;
        case GL_VERSION: return &cache.version;
        case GL_EXTENSIONS: return &cache.applicationExtensions;
        case GL_COMPRESSED_GEOM_SERVER_INFO_QORX: return &cache.geomServerInfo;
        case GL_COMPRESSED_GEOM_VERSION_QORX: return &cache.geomVersion;
        default: return nullptr;
    }
}

/// Room for `length` characters, and a terminator behind them.
String allocateString(OglContext* gc, std::size_t length) {
    String string = allocateArray<char>(length + 1);
    if (!string) recordError(gc, GL_OUT_OF_MEMORY);
    return string;
}

String copyOf(OglContext* gc, const char* text) {
    const std::size_t length = std::strlen(text);
    String copy = allocateString(gc, length);
    if (copy) std::memcpy(copy.get(), text, length);
    return copy;
}

String askServer(OglContext* gc, GLenum name) {
    SingleRequest request(gc, single(kGetString), {name});
    Reply reply = request.awaitReply();
    const std::size_t size = reply.fields<SingleReply>().count;
    if (size == 0 || size > reply.remaining()) return nullptr;
    String string = allocateString(gc, size);
    if (!string || !reply.read(writableBytesAt(string.get(), size))) return nullptr;
    return string;
}

bool isQorServer(const OglContext* gc) { return recordOf(gc).server.isQor; }

/// The version of OpenGL that this library serves, whatever the server renders.
constexpr std::string_view kServedVersion = "1.3";

/// The major and minor number at the start of "major.minor[.release]"; 0.0 if it is not there.
std::pair<int, int> versionNumberOf(std::string_view number) {
    std::pair<int, int> version{};
    const auto [dot, failed] = std::from_chars(number.begin(), number.end(), version.first);
    if (failed != std::errc() || dot == number.end() || *dot != '.' ||
        std::from_chars(dot + 1, number.end(), version.second).ec != std::errc()) {
        return {};
    }
    return version;
}

/// A server's version string is its version number, then perhaps a blank and the vendor's own
/// text. Above 1.3 the number becomes 1.3 and the vendor's text stays, so that a program does not
/// look for the entry points of a later version, which are not here. The Qor server knows this
/// library, and says what it serves.
String servedVersion(OglContext* gc, String version) {
    if (!version || isQorServer(gc)) return version;
    const std::string_view text(version.get());
    const std::string_view number = text.substr(0, text.find(' '));
    if (versionNumberOf(number) <= std::pair(1, 3)) return version;

    const std::string_view rest = text.substr(number.size());
    String served = allocateString(gc, kServedVersion.size() + rest.size());
    if (!served) return nullptr;
    std::copy(rest.begin(), rest.end(),
              std::copy(kServedVersion.begin(), kServedVersion.end(), served.get()));
    return served;
}

/// Another server may offer what it renders but this library cannot serve: a program would find
/// such an extension, and call its entry points through the null pointers of glXGetProcAddress.
/// What remains lists each name with a blank behind it.
String servedExtensions(OglContext* gc, String extensions) {
    if (!extensions || isQorServer(gc)) return extensions;
    std::string_view list(extensions.get());
    String served = allocateString(gc, list.size() + sizeof ' ');
    if (!served) return nullptr;
    char* next = served.get();
    while (!list.empty()) {
        const std::string_view name = takeName(list);
        if (name.empty() || !servedOnOtherServers(name)) continue;
        next = std::copy(name.begin(), name.end(), next);
        *next++ = ' ';
    }
    return served;
}

/// Keeps the extension string and what follows from it, and returns the application's copy.
String fetchExtensions(OglContext* gc) {
    String extensions = servedExtensions(gc, askServer(gc, GL_EXTENSIONS));
    String copy = extensions ? copyOf(gc, extensions.get()) : nullptr;
    if (!copy) return nullptr;

    GlxClientContext& context = recordOf(gc);
    const char* list = context.strings.extensions = extensions.release();
    context.geometryProtocol.serverGeomCompression =
        checkExtension("GL_QORX_geometry_compression", list);
    if (std::strstr(list, "GL_QOR_triangle_list")) gc->extensionBits |= kTriangleListExtension;
    if (std::strstr(list, "GL_ARB_multitexture")) gc->extensionBits |= kMultitextureExtension;
    return copy;
}

/// The lower of the client's and the server's version. Only the leading number counts.
String fetchGeomVersion(OglContext* gc) {
    const char* ours = glxcommonGetGeomCompressionVersion();
    if (!geometryProtocolOf(gc).serverGeomCompression) return copyOf(gc, ours);

    String theirs = askServer(gc, GL_COMPRESSED_GEOM_VERSION_QORX);
    if (!theirs || std::strtof(theirs.get(), nullptr) < std::strtof(ours, nullptr)) return theirs;
    return copyOf(gc, ours);
}

String glxcGetString(OglContext* gc, GLenum name) {
    switch (name) {
        case GL_VERSION: return servedVersion(gc, askServer(gc, name));
        case GL_EXTENSIONS: return fetchExtensions(gc);
        case GL_COMPRESSED_GEOM_VERSION_QORX: return fetchGeomVersion(gc);
        case GL_COMPRESSED_GEOM_SERVER_INFO_QORX:
            return geometryProtocolOf(gc).serverGeomCompression ? askServer(gc, name) : nullptr;
        default: return askServer(gc, name);
    }
}

}  // namespace

const GLubyte* cglxiGetString(OglContext* gc, GLenum name) {
    GlxClientContext& context = recordOf(gc);
    if (!context.currentDisplay) return nullptr;
    char** cached = cacheSlotOf(context.strings, name);
    if (!cached) {
        recordError(gc, GL_INVALID_ENUM);
        return nullptr;
    }
    // Inside a primitive the server answers with an empty string, which is not to be kept.
    if (!*cached && !serverIsInsidePrimitive(gc)) *cached = glxcGetString(gc, name).release();
    return reinterpret_cast<const GLubyte*>(*cached);
}

const GeometryProtocol& geometryProtocolOf(OglContext* gc) {
    cglxiGetString(gc, GL_EXTENSIONS);
    return recordOf(gc).geometryProtocol;
}

}  // namespace qor
