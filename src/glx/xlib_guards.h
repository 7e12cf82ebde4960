// Scope guards for what Xlib's public interface hands out.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace qor {

struct XFreeDeleter {
    void operator()(void* block) const { XFree(block); }
};

template <typename T>
using XlibPtr = std::unique_ptr<T, XFreeDeleter>;

/// Null if the screen has no such visual. Xlib answers without a request.
inline XlibPtr<XVisualInfo> findVisual(Display* display, int screen, VisualID id) {
    XVisualInfo wanted{.visualid = id, .screen = screen};
    int count = 0;
    return XlibPtr<XVisualInfo>(
        XGetVisualInfo(display, VisualScreenMask | VisualIDMask, &wanted, &count));
}

/// All visuals of a screen, as a range; none if there is no such screen.
class ScreenVisuals {
public:
    ScreenVisuals(Display* display, int screen) {
        XVisualInfo wanted{.screen = screen};
        visuals_.reset(XGetVisualInfo(display, VisualScreenMask, &wanted, &count_));
    }
    XVisualInfo* begin() const { return visuals_.get(); }
    XVisualInfo* end() const { return visuals_ ? begin() + count_ : nullptr; }

private:
    XlibPtr<XVisualInfo> visuals_;
    int count_ = 0;
};

}  // namespace qor
