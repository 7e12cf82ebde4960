#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "core/relay_connection.h"
#include "glcore/drawable.h"
#include "glcore/fb_config.h"
#include "server/stand_in_display.h"

namespace qor::core {

/// A screen's place among those that render. The outermost two also answer for whatever lies
/// beyond their columns, so that together the screens always cover the drawable.
struct Reach {
    bool leftmost;
    bool rightmost;
};

/// The x coordinates from `left` up to, but not including, `right`.
struct Span {
    long left;
    long right;
};

/// One screen's framebuffer for a drawable of the application, the target. It is a hidden drawable
/// of the same size, of which only the screen's column is ever copied to the target.
///
/// Any thread may use it.
class Canvas {
public:
    /// Null if the target is gone. `connection` must outlive the canvas.
    static std::shared_ptr<Canvas> create(RelayConnection& connection, standin::Column column,
                                          XID target, DrawableKind kind, const GlxFBConfig& config);

    Canvas(RelayConnection& connection, standin::Column column, XID target, bool isWindow)
        : connection_(connection), column_(column), target_(target), isWindow_(isWindow) {}
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    /// What a server context is bound to.
    XID glxDrawable() const { return glxDrawable_; }

    bool targetExists();

    /// Takes on the target's size. Returns how often the size has changed so far.
    unsigned followTarget();

    /// The part of the target that this screen answers for.
    Span share(Reach reach);

    /// Copies that part of the front buffer to the target. Any client sees it on return.
    void show(Reach reach);

private:
    struct Geometry {
        unsigned width;
        unsigned height;
        unsigned depth;
    };

    Display* display() const { return connection_.display; }
    std::optional<Geometry> askGeometry() const;
    Span askShare(Reach reach) const;
    bool createWindow();
    bool createPixmap(const GlxFBConfig& config);

    RelayConnection& connection_;  ///< Its mutex guards `geometry_` and `resizeCount_` too.
    const standin::Column column_;
    const XID target_;
    const bool isWindow_;

    Drawable drawable_ = None;
    XID glxDrawable_ = None;
    Colormap colormap_ = None;
    GC copier_ = nullptr;
    Geometry geometry_{};
    unsigned resizeCount_ = 0;
};

}  // namespace qor::core
