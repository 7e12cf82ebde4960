#pragma once

#include <X11/Xlib.h>

#include "core/relay_connection.h"
#include "glcore/fb_config.h"

namespace qor::core {

struct Geometry {
    unsigned width;
    unsigned height;
    unsigned depth;

    bool operator==(const Geometry&) const = default;
};

/// A drawable on the headless server that nobody sees. Its size is fixed, because the server's
/// renderer would not notice a change.
///
/// `connection` must outlive it, and is locked during construction but not during destruction.
class Surface {
public:
    /// A window, the only kind whose buffers the server swaps.
    Surface(RelayConnection& connection, Geometry geometry, Visual* visual);
    /// A pixmap.
    Surface(RelayConnection& connection, Geometry geometry, const GlxFBConfig& config);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Geometry geometry() const { return geometry_; }
    XID glxDrawable() const { return glxDrawable_; }

    // These two copy the front buffer, and return when it is done. The connection is locked.
    void copyFrom(Drawable source) const;
    void copyTo(Drawable destination, int left, int right) const;

private:
    void createCopier();
    void copy(Drawable source, Drawable destination, int left, int right) const;

    RelayConnection& connection_;
    const Geometry geometry_;
    Drawable drawable_ = None;
    XID glxDrawable_ = None;
    Colormap colormap_ = None;
    GC copier_ = nullptr;
};

}  // namespace qor::core
