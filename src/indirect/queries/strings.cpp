#include "indirect/queries/strings.h"

#include <cstdlib>
#include <cstring>

#include "base/extension_list.h"
#include "base/heap.h"
#include "indirect/single_request.h"
#include "state/compressed_geometry.h"

namespace qor {
namespace {

constexpr SingleOpcode kGetString = single(129);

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
    SingleRequest request(gc, kGetString, {name});
    Reply reply = request.awaitReply();
    const std::size_t size = reply.fields<SingleReply>().count;
    if (size == 0 || size > reply.remaining()) return nullptr;
    String string = allocateString(gc, size);
    if (!string || !reply.read(writableBytesAt(string.get(), size))) return nullptr;
    return string;
}

/// Keeps the extension string and what follows from it, and returns the application's copy.
String fetchExtensions(OglContext* gc) {
    String extensions = askServer(gc, GL_EXTENSIONS);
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
    if (!*cached) *cached = glxcGetString(gc, name).release();
    return reinterpret_cast<const GLubyte*>(*cached);
}

const GeometryProtocol& geometryProtocolOf(OglContext* gc) {
    cglxiGetString(gc, GL_EXTENSIONS);
    return recordOf(gc).geometryProtocol;
}

}  // namespace qor
