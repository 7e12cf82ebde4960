/*
 * Keeps a surface of the target's size and copies one screen's column of it to the target. The
 * private helpers send requests without locking; the public methods hold the connection's mutex
 * around them and must not call one another, as it is not recursive. `show` needs an earlier
 * `followTarget` that made a surface.
 */
#include "core/canvas.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace qor::core {

/// To the headless server's core protocol, a pbuffer is a pixmap too.
std::optional<Geometry> Canvas::askGeometry() const {
    Geometry geometry{};
    Window root = None;
    int position = 0;
    unsigned border = 0;
    if (!XGetGeometry(display(), target_, &root, &position, &position, &geometry.width,
                      &geometry.height, &border, &geometry.depth)) {
        return std::nullopt;
    }
    return geometry;
}

/// A pixmap counts as lying at the root window's left edge.
Span Canvas::askShare(Reach reach) const {
    int x = 0;
    // A screen that is both leftmost and rightmost has no use for its column's position, so it
    // skips the round trip.
    if (isWindow_ && !(reach.leftmost && reach.rightmost)) {
        int y = 0;
        Window child = None;
        XTranslateCoordinates(display(), target_, DefaultRootWindow(display()), 0, 0, &x, &y,
                              &child);
    }
    // A column from 960 to 1920 and a window at x = 100 give 860 to 1820 in the target's
    // coordinates.
    return {reach.leftmost ? LONG_MIN : column_.x - x,
            reach.rightmost ? LONG_MAX : column_.x + column_.width - x};
}

bool Canvas::targetExists() {
    const std::lock_guard lock(connection_.mutex);
    return askGeometry().has_value();
}

std::shared_ptr<Surface> Canvas::makeSurface(Geometry geometry) const {
    if (!isWindow_) return std::make_shared<Surface>(connection_, geometry, config_);
    XWindowAttributes target{};
    if (!XGetWindowAttributes(display(), target_, &target)) return nullptr;
    return std::make_shared<Surface>(connection_, geometry, target.visual);
}

std::shared_ptr<Surface> Canvas::followTarget() {
    std::shared_ptr<Surface> outgrown;  // It must go after the lock does.
    const std::lock_guard lock(connection_.mutex);
    const std::optional<Geometry> geometry = askGeometry();
    // Once the target is gone, its last surface stays in use.
    if (!geometry || (surface_ && surface_->geometry() == geometry)) return surface_;

    if (std::shared_ptr<Surface> fitting = makeSurface(*geometry)) {
        fitting->copyFrom(target_);
        outgrown = std::exchange(surface_, std::move(fitting));
    }
    return surface_;
}

Span Canvas::share(Reach reach) {
    const std::lock_guard lock(connection_.mutex);
    return askShare(reach);
}

void Canvas::show(Reach reach) {
    const std::lock_guard lock(connection_.mutex);
    const Span span = askShare(reach);
    const long width = surface_->geometry().width;
    // Open ends shrink to the surface's edges. If it is 800 wide, a span from 860 to 1820 becomes
    // 800 to 800, and nothing is copied.
    const auto left = static_cast<int>(std::clamp(span.left, 0L, width));
    const auto right = static_cast<int>(std::clamp(span.right, 0L, width));
    if (left < right) surface_->copyTo(target_, left, right);
}

}  // namespace qor::core
