#include "core/read_pixels.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "core/screen_context.h"
#include "indirect/pixels/image_layout.h"

namespace qor::core {
namespace {

struct TransferMode {
    GLenum name;
    GLfloat value;
};

constexpr TransferMode kNeutralModes[] = {
    {GL_RED_SCALE, 1},   {GL_GREEN_SCALE, 1}, {GL_BLUE_SCALE, 1},  {GL_ALPHA_SCALE, 1},
    {GL_DEPTH_SCALE, 1}, {GL_RED_BIAS, 0},    {GL_GREEN_BIAS, 0},  {GL_BLUE_BIAS, 0},
    {GL_ALPHA_BIAS, 0},  {GL_DEPTH_BIAS, 0},  {GL_INDEX_SHIFT, 0}, {GL_INDEX_OFFSET, 0},
    {GL_MAP_COLOR, 0},   {GL_MAP_STENCIL, 0},
};

/// A copy transforms its pixels once, and that happens when they are uploaded. The attribute stack
/// would not do for this: it may be full.
class [[nodiscard]] PixelTransferOff {
public:
    explicit PixelTransferOff(ScreenContext& screen) : screen_(screen) {
        for (const auto [name, neutral] : kNeutralModes) {
            GLfloat value = neutral;
            relay<&ProcTable::GetFloatv, Audience::Self>(&screen, name, &value);
            if (value == neutral) continue;
            changed_.push_back({name, value});
            relay<&ProcTable::PixelTransferf, Audience::Self>(&screen, name, neutral);
        }
    }
    ~PixelTransferOff() {
        for (const auto [name, value] : changed_) {
            relay<&ProcTable::PixelTransferf, Audience::Self>(&screen_, name, value);
        }
    }
    PixelTransferOff(const PixelTransferOff&) = delete;
    PixelTransferOff& operator=(const PixelTransferOff&) = delete;

private:
    ScreenContext& screen_;
    std::vector<TransferMode> changed_;
};

}  // namespace

void readScreenPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* pixels, bool forCopy) {
    ScreenContext& screen = screenContextOf(gc);
    const std::shared_ptr<Canvas> canvas = screen.renderer->canvases().read;
    if (!canvas) return;
    std::optional<PixelTransferOff> unchanged;
    if (forCopy) unchanged.emplace(screen);

    // The primary reads it all when the others are suspended, when their shares of a bitmap would
    // meet inside a byte, and when there is only an error to report: a share may lie within the
    // address space where the whole image does not.
    PixelStoreMode& modes = gc->clientState->packStore;
    const bool fits = ImageLayout({width, height, format, type}, modes).fitsAt(pixels);
    if (screen.listMode == GL_COMPILE || type == GL_BITMAP || width <= 0 || !fits) {
        if (!isPrimary(screen)) return;
        return relay<&ProcTable::ReadPixels, Audience::Self>(gc, x, y, width, height, format, type,
                                                             pixels);
    }

    const Span share = canvas->share(screen.reach);
    const long left = std::clamp<long>(share.left, x, long{x} + width);
    const long right = std::clamp<long>(share.right, x, long{x} + width);

    const PixelStoreMode applicationModes = modes;
    if (modes.rowLength == 0) modes.rowLength = width;
    modes.skipPixels = static_cast<GLint>(std::min<long>(modes.skipPixels + left - x, INT_MAX));
    relay<&ProcTable::ReadPixels, Audience::Self>(gc, static_cast<GLint>(left), y,
                                                  static_cast<GLsizei>(right - left), height,
                                                  format, type, pixels);
    modes = applicationModes;
}

}  // namespace qor::core
