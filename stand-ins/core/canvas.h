#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>

#include "core/surface.h"
#include "pxa/stand_in_display.h"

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

/// One screen's framebuffer for a drawable of the application, the target: a surface of the same
/// size, of which only the screen's column is ever copied to the target.
///
/// Any thread may use it.
class Canvas {
public:
    /// `connection` and `config` must outlive the canvas.
    Canvas(RelayConnection& connection, standin::Column column, XID target, bool isWindow,
           const GlxFBConfig& config)
        : connection_(connection),
          column_(column),
          target_(target),
          isWindow_(isWindow),
          config_(config) {}

    bool targetExists();

    /// The surface to draw to, which is a new one if the target's size has changed. Null if the
    /// target was gone from the start; the canvas is then of no use.
    std::shared_ptr<Surface> followTarget();

    /// The part of the target that this screen answers for.
    Span share(Reach reach);

    /// Copies that part of the front buffer to the target. Any client sees it on return.
    void show(Reach reach);

private:
    Display* display() const { return connection_.display; }
    std::optional<Geometry> askGeometry() const;
    Span askShare(Reach reach) const;
    std::shared_ptr<Surface> makeSurface(Geometry geometry) const;

    RelayConnection& connection_;  ///< Its mutex guards `surface_` too.
    const standin::Column column_;
    const XID target_;
    const bool isWindow_;
    const GlxFBConfig& config_;
    std::shared_ptr<Surface> surface_;
};

}  // namespace qor::core
