// glXGetTransparentIndexQOR: the pixel value through which an overlay window shows what is below.

#include <GL/glx.h>

#include <optional>
#include <span>

#include "base/extension_list.h"
#include "context/server_wait.h"
#include "direct/drawable_operations.h"
#include "glx/contexts/context_change.h"
#include "glx/display/display_setup.h"
#include "glx/xlib_guards.h"
#include "wire/request.h"
#include "wire/window_property.h"

using namespace qor;

namespace {

using Index = std::optional<unsigned>;

struct WindowFacts {
    Window id;
    int screen;
    VisualID visual;
};

std::optional<WindowFacts> describe(Display* dpy, Window window) {
    XWindowAttributes attributes;
    if (!awaitServer([&] { return XGetWindowAttributes(dpy, window, &attributes); })) {
        return std::nullopt;
    }
    return WindowFacts{window, XScreenNumberOfScreen(attributes.screen),
                       XVisualIDFromVisual(attributes.visual)};
}

/// An attribute of the window's visual; 0 if it has none.
int visualAttribute(Display* dpy, const WindowFacts& window, int attribute) {
    const XlibPtr<XVisualInfo> visual = findVisual(dpy, window.screen, window.visual);
    int value = 0;
    // A visual that isn't found and an attribute that can't be read give 0 as well. Both count as
    // a refusal in findTransparentIndex.
    return visual && glXGetConfig(dpy, visual.get(), attribute, &value) == Success ? value : 0;
}

// Empty if the server doesn't list the extension for the overlay's screen, in which case the
// vendor request is never sent, or if it replies that it knows no index.
Index askServer(const GlxDisplayPrivate& display, const WindowFacts& overlay, Window underlay) {
    const char* extensions = glXQueryServerString(display.display, overlay.screen, GLX_EXTENSIONS);
    if (!extensions || !checkExtension("GLX_QOR_get_transparent_index", extensions)) {
        return std::nullopt;
    }
    // `index` counts only when `known` is nonzero, which keeps an index of 0 a valid answer.
    struct Answer {
        uint32_t known;
        uint32_t index;
    };
    Request request(connectionOf(display), GlxRequest::VendorPrivateWithReply,
                    {VendorCode::GetTransparentIndex, kNoContextTag,
                     Word::packing(static_cast<uint8_t>(overlay.screen)), overlay.id, underlay});
    const auto answer = request.awaitReply().fields<Answer>();
    return answer.known ? Index(answer.index) : std::nullopt;
}

/// An entry of the root window's SERVER_OVERLAY_VISUALS property, as Xlib hands it over.
struct OverlayEntry {
    // Xlib hands over items of format 32 as longs, whatever the size of a long. Where a long has 8
    // bytes, an entry therefore takes 32 bytes here and not 16.
    static constexpr int kFormat = 32;
    static constexpr long kTransparentPixel = 1;

    VisualID visual;
    long transparentType;
    long transparentValue;
    long layer;
};

Index readOverlayProperty(Display* dpy, VisualID visual) {
    constexpr long kMaxValues = 10000;
    const auto property =
        readWindowProperty(dpy, DefaultRootWindow(dpy), "SERVER_OVERLAY_VISUALS", kMaxValues);
    if (!property || property->format != OverlayEntry::kFormat) return std::nullopt;

    // The count is in items of one long each, and the division drops an incomplete last entry: 10
    // items of 8 bytes are 80 bytes, which make 80 / 32 = 2 entries.
    const std::span entries(reinterpret_cast<const OverlayEntry*>(property->data.get()),
                            property->count * sizeof(long) / sizeof(OverlayEntry));
    for (const OverlayEntry& entry : entries) {
        if (entry.visual == visual && entry.transparentType == OverlayEntry::kTransparentPixel) {
            return static_cast<unsigned>(entry.transparentValue);
        }
    }
    return std::nullopt;
}

// The underlay decides who answers. Without one, the root window's property is searched for the
// overlay's visual. With one, it must lie on the overlay's screen and have a visual that GL can
// use; the direct side is then asked first, and the server only if that finds nothing.
Index findTransparentIndex(GlxDisplayPrivate& display, Window overlay, Window underlay) {
    Display* dpy = display.display;
    const std::optional<WindowFacts> above = describe(dpy, overlay);
    if (!above) return std::nullopt;
    const std::optional<WindowFacts> below =
        underlay != None ? describe(dpy, underlay) : std::nullopt;
    // `below` is empty both for a failed lookup and for no underlay at all, so `underlay` itself
    // has to be tested too.
    if (underlay != None && (!below || below->screen != above->screen)) return std::nullopt;

    const NoRenderModeSwitch noSwitch;
    // Level 1 goes on, while level 0, the main plane, and negative levels end here.
    if (visualAttribute(dpy, *above, GLX_LEVEL) <= 0) return std::nullopt;
    if (!below) return readOverlayProperty(dpy, above->visual);
    if (!visualAttribute(dpy, *below, GLX_USE_GL)) return std::nullopt;
    const Index fromCore = transparentIndexOf(display, overlay, underlay);
    return fromCore ? fromCore : askServer(display, *above, underlay);
}

}  // namespace

// Returns 1 and stores the index, or returns 0 and leaves `*index` untouched. An index of 0 is
// still a success.
Status glXGetTransparentIndexQOR(Display* dpy, Window overlay, Window underlay, unsigned* index) {
    GlxDisplayPrivate* display = __glXCommonInit(dpy);
    const Index found = display ? findTransparentIndex(*display, overlay, underlay) : std::nullopt;
    if (found) *index = *found;
    return found.has_value();
}
