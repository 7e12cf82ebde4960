/*
 * Reads the part of a rectangle that this screen shows into its place in the application's image.
 * The rectangle is clamped to the read canvas's share, and the client's pack modes are adjusted
 * for the one call, then restored. Reads that can't be split are left to the primary, and those
 * for a copy run with neutral pixel transfer.
 */
#include "core/read_pixels.h"

#include <algorithm>
#include <climits>

#include "core/screen_context.h"

namespace qor::core {
namespace {

/// A copy transforms its pixels once, and that happens when they are drawn.
class [[nodiscard]] PixelTransferOff {
public:
    explicit PixelTransferOff(ScreenContext& screen) : screen_(screen) {
        screen.call<&ProcTable::PushAttrib>(GL_PIXEL_MODE_BIT);
        for (const GLenum scale :
             {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE, GL_DEPTH_SCALE}) {
            screen.call<&ProcTable::PixelTransferi>(scale, 1);
        }
        for (const GLenum other :
             {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS, GL_DEPTH_BIAS,
              GL_INDEX_SHIFT, GL_INDEX_OFFSET, GL_MAP_COLOR, GL_MAP_STENCIL}) {
            screen.call<&ProcTable::PixelTransferi>(other, 0);
        }
    }
    ~PixelTransferOff() { screen_.call<&ProcTable::PopAttrib>(); }
    PixelTransferOff(const PixelTransferOff&) = delete;
    PixelTransferOff& operator=(const PixelTransferOff&) = delete;

private:
    ScreenContext& screen_;
};

}  // namespace

void readScreenPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* pixels, bool forCopy) {
    ScreenContext& screen = screenContextOf(gc);
    const std::shared_ptr<Canvas> canvas = screen.renderer->canvases().read;
    if (!canvas) return;
    std::optional<PixelTransferOff> unchanged;
    // Lasts until the function returns, on either path below, so the attributes are popped only
    // after the read.
    if (forCopy) unchanged.emplace(screen);

    // The primary reads it all when the others are suspended, when their shares of a bitmap would
    // meet inside a byte, and when there is only an error to report.
    if (screen.listMode == GL_COMPILE || type == GL_BITMAP || width <= 0) {
        if (!isPrimary(screen)) return;
        return screen.call<&ProcTable::ReadPixels>(x, y, width, height, format, type, pixels);
    }

    const Span share = canvas->share(screen.reach);
    // With x = 100, width = 200 and a share from 150 to 400, left is 150 and right is 300. If the
    // share misses the rectangle, both ends meet and the width is 0. The sum is a long because x +
    // width may not fit an int.
    const long left = std::clamp<long>(share.left, x, long{x} + width);
    const long right = std::clamp<long>(share.right, x, long{x} + width);

    PixelStoreMode& modes = gc->clientState->packStore;
    const PixelStoreMode applicationModes = modes;
    // Row length 0 means the width of the read, which is narrowed below. Naming the full width
    // keeps the stride that the application expects.
    if (modes.rowLength == 0) modes.rowLength = width;
    // In the example above each row skips 50 pixels more.
    modes.skipPixels = static_cast<GLint>(std::min<long>(modes.skipPixels + left - x, INT_MAX));
    screen.call<&ProcTable::ReadPixels>(static_cast<GLint>(left), y,
                                        static_cast<GLsizei>(right - left), height, format, type,
                                        pixels);
    modes = applicationModes;
}

}  // namespace qor::core
