/*
 * Creates the hidden window or pixmap that a context draws to, and copies pixels between it and
 * other drawables. A window has one ID for X and GLX, while a pixmap gets a second one for GLX,
 * and the destructor tells the two kinds apart by that.
 */
#include "core/surface.h"

namespace qor::core {

// It lies below the screen's lower edge, where backing store keeps its contents. As a child of the
// application's window it would take away that window's Expose events, and hide what X draws there.
Surface::Surface(RelayConnection& connection, Geometry geometry, Visual* visual)
    : connection_(connection), geometry_(geometry) {
    Display* display = connection.display;
    const Window root = DefaultRootWindow(display);
    colormap_ = XCreateColormap(display, root, visual, AllocNone);
    // The border pixel stays 0 but must be named in the mask below: the default is to copy the
    // parent's border, which fails if the depths differ.
    XSetWindowAttributes attributes{
        .backing_store = WhenMapped, .override_redirect = True, .colormap = colormap_};
    // On a screen 768 pixels high the last row is 767, and the window starts at 768.
    drawable_ = glxDrawable_ = XCreateWindow(
        display, root, 0, DisplayHeight(display, kRealScreen), geometry.width, geometry.height,
        /*border_width=*/0, static_cast<int>(geometry.depth), InputOutput, visual,
        CWBorderPixel | CWBackingStore | CWOverrideRedirect | CWColormap, &attributes);
    XMapWindow(display, drawable_);
    createCopier();
}

Surface::Surface(RelayConnection& connection, Geometry geometry, const GlxFBConfig& config)
    : connection_(connection), geometry_(geometry) {
    Display* display = connection.display;
    drawable_ = XCreatePixmap(display, DefaultRootWindow(display), geometry.width, geometry.height,
                              geometry.depth);
    glxDrawable_ = allocateXid(display);
    if (config.fbconfigId) {
        sendRequest(
            connection, GlxRequest::CreatePixmap,
            {kRealScreen, config.fbconfigId, drawable_, glxDrawable_, /*attribute pairs*/ 0});
    } else {
        sendRequest(connection, GlxRequest::CreateGLXPixmap,
                    {kRealScreen, config.visualId, drawable_, glxDrawable_});
    }
    createCopier();
}

Surface::~Surface() {
    const std::lock_guard lock(connection_.mutex);
    Display* display = connection_.display;
    if (copier_) XFreeGC(display, copier_);
    if (glxDrawable_ == drawable_) {
        XDestroyWindow(display, drawable_);
        XFreeColormap(display, colormap_);
    } else {
        // The GLX pixmap goes before the X pixmap that it was made from.
        sendRequest(connection_, GlxRequest::DestroyPixmap, {glxDrawable_});
        XFreePixmap(display, drawable_);
    }
    // Nothing here waits for a reply, so the requests could otherwise linger in Xlib's buffer.
    XFlush(display);
}

void Surface::createCopier() {
    // Otherwise the copies would send exposure events to this connection.
    XGCValues values{.graphics_exposures = False};
    copier_ = XCreateGC(connection_.display, drawable_, GCGraphicsExposures, &values);
}

void Surface::copy(Drawable source, Drawable destination, int left, int right) const {
    if (copier_) {
        // Columns keep their place: left 100 and right 400 copy 300 columns from x 100 to x 100,
        // over the full height. The width is unsigned, so right must not be less than left.
        XCopyArea(connection_.display, source, destination, copier_, left, 0, right - left,
                  geometry_.height, left, 0);
    }
    connection_.waitForServer();
}

void Surface::copyFrom(Drawable source) const {
    copy(source, drawable_, 0, static_cast<int>(geometry_.width));
}

void Surface::copyTo(Drawable destination, int left, int right) const {
    copy(drawable_, destination, left, right);
}

}  // namespace qor::core
