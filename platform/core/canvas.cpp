/*
 * Builds, resizes and tears down a hidden X drawable for one screen, and copies that screen's part
 * of it onto the application's drawable. Creation picks a window or a pixmap, seeds it with the
 * target's pixels and leaves a GLX drawable id to bind. Later calls bring a window to the target's
 * size, work out the screen's span in target coordinates and copy it. The public methods and the
 * destructor take the connection's mutex; the private helpers expect it to be held already.
 */
#include "core/canvas.h"

#include <algorithm>
#include <climits>

namespace qor::core {

std::shared_ptr<Canvas> Canvas::create(RelayConnection& connection, standin::Column column,
                                       XID target, DrawableKind kind, const GlxFBConfig& config) {
    auto canvas =
        std::make_shared<Canvas>(connection, column, target, kind == DrawableKind::Window);
    // Declared after the canvas, so an early return unlocks first and only then runs the
    // destructor, which locks the same mutex.
    const std::lock_guard lock(connection.mutex);
    if (!(canvas->isWindow_ ? canvas->createWindow() : canvas->createPixmap(config)))
        return nullptr;

    // Without this, each copy would send GraphicsExpose or NoExpose events to the connection.
    XGCValues values{.graphics_exposures = False};
    canvas->copier_ =
        XCreateGC(connection.display, canvas->drawable_, GCGraphicsExposures, &values);
    if (!canvas->copier_) return nullptr;
    XCopyArea(connection.display, target, canvas->drawable_, canvas->copier_, 0, 0,
              canvas->geometry_.width, canvas->geometry_.height, 0, 0);
    connection.waitForServer();
    return canvas;
}

/// The server swaps the buffers of windows only. This one lies below the screen's lower edge, where
/// backing store keeps its contents. A child of the target would take away its Expose events.
bool Canvas::createWindow() {
    XWindowAttributes target{};
    if (!XGetWindowAttributes(display(), target_, &target)) return false;
    geometry_ = {static_cast<unsigned>(target.width), static_cast<unsigned>(target.height)};

    colormap_ = XCreateColormap(display(), target.root, target.visual, AllocNone);
    XSetWindowAttributes attributes{
        .backing_store = WhenMapped, .override_redirect = True, .colormap = colormap_};
    // The border pixel and colormap are given because X answers BadMatch if they are inherited
    // from a root of another depth or visual. Override-redirect keeps the window manager from
    // moving or framing the window.
    drawable_ = XCreateWindow(
        display(), target.root, 0, column_.height, geometry_.width, geometry_.height,
        /*border_width=*/0, target.depth, InputOutput, target.visual,
        CWBorderPixel | CWBackingStore | CWOverrideRedirect | CWColormap, &attributes);
    XMapWindow(display(), drawable_);
    glxDrawable_ = drawable_;
    return true;
}

/// To the headless server's core protocol, a pbuffer is a pixmap too.
bool Canvas::createPixmap(const GlxFBConfig& config) {
    const std::optional<Geometry> target = askGeometry();
    if (!target) return false;
    geometry_ = *target;

    constexpr int kScreen = 0;
    drawable_ = XCreatePixmap(display(), target_, target->width, target->height, target->depth);
    glxDrawable_ = allocateXid(display());
    // An id of 0 means that the server knows visuals only, which leaves the older request that
    // names a visual.
    if (config.fbconfigId) {
        sendRequest(connection_, GlxRequest::CreatePixmap,
                    {kScreen, config.fbconfigId, drawable_, glxDrawable_, /*attribute pairs*/ 0});
    } else {
        sendRequest(connection_, GlxRequest::CreateGLXPixmap,
                    {kScreen, config.visualId, drawable_, glxDrawable_});
    }
    return true;
}

Canvas::~Canvas() {
    // Creation failed before any resource was made.
    if (drawable_ == None) return;
    const std::lock_guard lock(connection_.mutex);
    if (copier_) XFreeGC(display(), copier_);
    if (isWindow_) {
        XDestroyWindow(display(), drawable_);
        XFreeColormap(display(), colormap_);
    } else {
        sendRequest(connection_, GlxRequest::DestroyPixmap, {glxDrawable_});
        XFreePixmap(display(), drawable_);
    }
    XFlush(display());
}

std::optional<Canvas::Geometry> Canvas::askGeometry() const {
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
    if (isWindow_ && !(reach.leftmost && reach.rightmost)) {
        int y = 0;
        Window child = None;
        XTranslateCoordinates(display(), target_, DefaultRootWindow(display()), 0, 0, &x, &y,
                              &child);
    }
    // For a window at x = 100 and a column 1920 wide at 1920, a middle screen gets 1820 up to
    // 3740.
    return {reach.leftmost ? LONG_MIN : column_.x - x,
            reach.rightmost ? LONG_MAX : column_.x + column_.width - x};
}

bool Canvas::targetExists() {
    const std::lock_guard lock(connection_.mutex);
    return askGeometry().has_value();
}

unsigned Canvas::followTarget() {
    const std::lock_guard lock(connection_.mutex);
    // A pixmap never changes size, so only windows are asked. If the window is gone, size and
    // count stay as they are.
    const std::optional<Geometry> target = isWindow_ ? askGeometry() : std::nullopt;
    if (target && (target->width != geometry_.width || target->height != geometry_.height)) {
        geometry_ = *target;
        XResizeWindow(display(), drawable_, geometry_.width, geometry_.height);
        connection_.waitForServer();
        ++resizeCount_;
    }
    return resizeCount_;
}

Span Canvas::share(Reach reach) {
    const std::lock_guard lock(connection_.mutex);
    return askShare(reach);
}

void Canvas::show(Reach reach) {
    const std::lock_guard lock(connection_.mutex);
    const Span span = askShare(reach);
    // Clamping also tames the open ends: with a width of 800, LONG_MIN becomes 0 and LONG_MAX
    // becomes 800.
    const auto left = static_cast<int>(std::clamp<long>(span.left, 0, geometry_.width));
    const auto right = static_cast<int>(std::clamp<long>(span.right, 0, geometry_.width));
    // The target lies wholly outside this screen's column.
    if (left == right) return;
    XCopyArea(display(), drawable_, target_, copier_, left, 0, right - left, geometry_.height, left,
              0);
    connection_.waitForServer();
}

}  // namespace qor::core
