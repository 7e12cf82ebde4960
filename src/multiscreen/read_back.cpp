#include "multiscreen/read_back.h"

#include <GL/glx.h>

#include <array>
#include <cstdint>

#include "base/checked_size.h"
#include "base/heap.h"
#include "multiscreen/held_error.h"
#include "multiscreen/proxy_targets.h"

namespace qor {

bool copiesByReadBack(const GlxClientContext& head) {
    if (head.xineramaGlobal->listMode != 0) return false;
    // Only a screen knows: it may have rejected a glRenderMode, or got one while it rendered alone.
    GLint renderMode = GL_RENDER;
    callSlot<&ProcTable::GetIntegerv>(*head.route, GL_RENDER_MODE, &renderMode);
    return renderMode != GL_FEEDBACK && renderMode != GL_SELECT;
}

namespace read_back {
namespace {

/// No format that is read has more, and default alignment pads no row beyond as many.
constexpr int kMaxBytesPerPixel = 4;
constexpr std::size_t kMaxBufferSize = INT32_MAX;

struct Setting {
    GLenum name;
    GLint value;
};

/// The modes that bear on reading one image and on uploading one.
constexpr auto settingsOf(const PixelStoreMode& pack, const PixelStoreMode& unpack) {
    return std::to_array<Setting>({
        {GL_PACK_ROW_LENGTH, pack.rowLength},
        {GL_PACK_SKIP_ROWS, pack.skipRows},
        {GL_PACK_SKIP_PIXELS, pack.skipPixels},
        {GL_PACK_ALIGNMENT, pack.alignment},
        {GL_UNPACK_ROW_LENGTH, unpack.rowLength},
        {GL_UNPACK_SKIP_ROWS, unpack.skipRows},
        {GL_UNPACK_SKIP_PIXELS, unpack.skipPixels},
        {GL_UNPACK_ALIGNMENT, unpack.alignment},
        {GL_UNPACK_IMAGE_HEIGHT, unpack.imageHeight},
        {GL_UNPACK_SKIP_IMAGES, unpack.skipImages},
        {GL_UNPACK_CONSTANT_DATA_QORX, unpack.constantData},
    });
}

constexpr auto kDefaultSettings = settingsOf({}, {});
using Settings = decltype(settingsOf({}, {}));

/// Gives the screens the default pixel-store modes while it lives. The client attribute stack would
/// not do: it may be full.
class DefaultPixelStore {
public:
    DefaultPixelStore(const GlxContextHeader& screens, const ClientState& state)
        : screens_(screens), saved_(settingsOf(state.packStore, state.unpackStore)) {
        change(saved_, kDefaultSettings);
    }
    ~DefaultPixelStore() { change(kDefaultSettings, saved_); }
    DefaultPixelStore(const DefaultPixelStore&) = delete;
    DefaultPixelStore& operator=(const DefaultPixelStore&) = delete;

private:
    void change(const Settings& from, const Settings& to) const {
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (from[i].value == to[i].value) continue;
            callSlot<&ProcTable::PixelStorei>(screens_, to[i].name, to[i].value);
        }
    }

    const GlxContextHeader& screens_;
    const Settings saved_;
};

struct Source {
    GLint x;
    GLint y;
    GLsizei width;
    GLsizei height = 1;
};

/// How a copy reads the screens. Colours come as bytes, since the read-back format has no more to
/// a component; indices and depths come whole, since bytes would cut them short.
struct Pixels {
    GLenum format;
    GLenum type;
};

constexpr Pixels kDepths{GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};

Pixels colorsOf(const GlxClientContext& head) { return {head.readBackFormat, GL_UNSIGNED_BYTE}; }

/// Every upload command ends in a format, a type and the pixels; `leading` is what comes before.
/// `readAs` says how to read the screens. It may ask the primary, once the errors that waited
/// before the copy are held.
template <auto Upload, typename ReadAs, typename... Leading>
bool copyAs(ReadAs readAs, GlxClientContext& head, Source source, Leading... leading) {
    if (source.width < 0 || source.height < 0) return false;
    const CheckedSize size = CheckedSize(source.width) * source.height * kMaxBytesPerPixel;
    if (!size.atMost(kMaxBufferSize)) return false;

    ClientState& primaryState = head.primaryScreenContext->clientState;
    // Zero-filled, since no screen writes the part of the source that lies off the drawable.
    const HeapPtr<GLubyte[]> pixels = allocateArray<GLubyte>(size.value());
    if (!pixels) {
        recordError(primaryState, GL_OUT_OF_MEMORY);
        return true;
    }

    const GlxContextHeader& screens = *head.route;
    // Taken before the pixel-store changes, so that it costs a recording context no round trip of
    // its own: the query that chose the read-back has left the workers idle. The read makes one.
    holdServerError(head);
    const Pixels read = readAs();
    const DefaultPixelStore defaults(screens, primaryState);
    head.xineramaGlobal->copyInProgress = true;
    callSlot<&ProcTable::ReadPixels>(screens, source.x, source.y, source.width, source.height,
                                     read.format, read.type, pixels.get());
    head.xineramaGlobal->copyInProgress = false;
    // The read and the upload are judged by their own rules and in their own order, not the
    // copy's: glTexImage gives another error for an internal format that it doesn't know, and a
    // read fails for a buffer that the visual lacks where the copy would first refuse its target.
    // A refused read or upload has changed nothing, so the screens are then given the copy itself,
    // which raises the error that one screen gives. Should it succeed instead, as for a depth
    // format that pixelsFor() doesn't know, each screen copies only what it shows; that beats an
    // error that one screen would not raise. Nothing is uploaded after a failed read, since what
    // it left would replace the image. Neither question costs a round trip of its own.
    if (dropServerErrors(head)) return false;
    callSlot<Upload>(screens, leading..., read.format, read.type, pixels.get());
    return !dropServerErrors(head);
}

template <auto Upload, typename... Leading>
bool copyColors(GlxClientContext& head, Source source, Leading... leading) {
    return copyAs<Upload>([&] { return colorsOf(head); }, head, source, leading...);
}

/// A texture of a depth format is made from the depth buffer, and its uploads refuse colours.
/// Every other internal format is made from colours, as an upload of them makes it: luminance and
/// intensity take the red component, where reading the pixels as luminance would add up all three.
Pixels pixelsFor(const GlxClientContext& head, GLint internalformat) {
    switch (internalformat) {
        case GL_DEPTH_COMPONENT:
        case GL_DEPTH_COMPONENT16:
        case GL_DEPTH_COMPONENT24:
        case GL_DEPTH_COMPONENT32: return kDepths;
        default: return colorsOf(head);
    }
}

/// A copy into part of a texture image reads what that image holds, which only the primary knows.
/// Where there is no such image the query leaves colours, and the upload is refused, if the query
/// is not.
Pixels pixelsOfImage(const GlxClientContext& head, GLenum target, GLint level) {
    GLint internalformat = GL_NONE;
    callSlot<&ProcTable::GetTexLevelParameteriv>(*head.route, target, level,
                                                 GL_TEXTURE_INTERNAL_FORMAT, &internalformat);
    return pixelsFor(head, internalformat);
}

template <auto Upload, typename... Leading>
bool copyIntoImage(GlxClientContext& head, Source source, GLenum target, GLint level,
                   Leading... leading) {
    return copyAs<Upload>([&] { return pixelsOfImage(head, target, level); }, head, source, target,
                          level, leading...);
}

/// Whether a copy that defines an image or table may become its upload. The copy refuses two things
/// that the upload takes: a proxy target, and the internal formats 1 to 4, which only images may
/// give as a count of components. A proxy copy thus reaches the enabled screens alone, not every
/// visible one as a proxy upload would, and raises its error there.
template <auto Upload>
constexpr bool uploadStandsFor(GLenum target, GLenum internalformat) {
    const bool countOfComponents = internalformat >= 1 && internalformat <= 4;
    return !isProxyTarget<Upload>(target) && !countOfComponents;
}

/// A format of GL_NONE for a type that glCopyPixels doesn't know.
Pixels pixelsOf(const GlxClientContext& head, GLenum type) {
    switch (type) {
        case GL_STENCIL: return {GL_STENCIL_INDEX, GL_UNSIGNED_INT};
        case GL_DEPTH: return kDepths;
        case GL_COLOR:
            if (head.renderType == GLX_COLOR_INDEX_TYPE) return {GL_COLOR_INDEX, GL_UNSIGNED_INT};
            return colorsOf(head);
        default: return {GL_NONE, GL_NONE};
    }
}

}  // namespace

bool CopyPixels(GlxClientContext& head, GLint x, GLint y, GLsizei width, GLsizei height,
                GLenum type) {
    const Pixels read = pixelsOf(head, type);
    if (read.format == GL_NONE) return false;
    return copyAs<&ProcTable::DrawPixels>([=] { return read; }, head, {x, y, width, height}, width,
                                          height);
}

bool CopyTexImage1D(GlxClientContext& head, GLenum target, GLint level, GLenum internalformat,
                    GLint x, GLint y, GLsizei width, GLint border) {
    if (!uploadStandsFor<&ProcTable::TexImage1D>(target, internalformat)) return false;
    const auto format = static_cast<GLint>(internalformat);
    return copyAs<&ProcTable::TexImage1D>([&] { return pixelsFor(head, format); }, head,
                                          {x, y, width}, target, level, format, width, border);
}

bool CopyTexImage2D(GlxClientContext& head, GLenum target, GLint level, GLenum internalformat,
                    GLint x, GLint y, GLsizei width, GLsizei height, GLint border) {
    if (!uploadStandsFor<&ProcTable::TexImage2D>(target, internalformat)) return false;
    const auto format = static_cast<GLint>(internalformat);
    return copyAs<&ProcTable::TexImage2D>([&] { return pixelsFor(head, format); }, head,
                                          {x, y, width, height}, target, level, format, width,
                                          height, border);
}

bool CopyTexSubImage1D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset, GLint x,
                       GLint y, GLsizei width) {
    return copyIntoImage<&ProcTable::TexSubImage1D>(head, {x, y, width}, target, level, xoffset,
                                                    width);
}

bool CopyTexSubImage2D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset,
                       GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height) {
    return copyIntoImage<&ProcTable::TexSubImage2D>(head, {x, y, width, height}, target, level,
                                                    xoffset, yoffset, width, height);
}

bool CopyTexSubImage3D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset,
                       GLint yoffset, GLint zoffset, GLint x, GLint y, GLsizei width,
                       GLsizei height) {
    constexpr GLsizei kDepth = 1;
    return copyIntoImage<&ProcTable::TexSubImage3D>(head, {x, y, width, height}, target, level,
                                                    xoffset, yoffset, zoffset, width, height,
                                                    kDepth);
}

bool CopyColorTable(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x, GLint y,
                    GLsizei width) {
    if (!uploadStandsFor<&ProcTable::ColorTable>(target, internalformat)) return false;
    return copyColors<&ProcTable::ColorTable>(head, {x, y, width}, target, internalformat, width);
}

bool CopyColorSubTable(GlxClientContext& head, GLenum target, GLsizei start, GLint x, GLint y,
                       GLsizei width) {
    return copyColors<&ProcTable::ColorSubTable>(head, {x, y, width}, target, start, width);
}

bool CopyConvolutionFilter1D(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x,
                             GLint y, GLsizei width) {
    return copyColors<&ProcTable::ConvolutionFilter1D>(head, {x, y, width}, target, internalformat,
                                                       width);
}

bool CopyConvolutionFilter2D(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x,
                             GLint y, GLsizei width, GLsizei height) {
    return copyColors<&ProcTable::ConvolutionFilter2D>(head, {x, y, width, height}, target,
                                                       internalformat, width, height);
}

}  // namespace read_back
}  // namespace qor
