// On a multi-screen display, the server keeps every drawable once per physical screen.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <optional>

#include "context/display_record.h"

namespace qor {

struct ScreenDrawables {
    int count;
    std::array<XID, kMaxPhysicalScreens> ids;  ///< In screen order; None from `count` on.
};

/// One round trip, without sending queued render commands first. Empty after an X error, and when
/// the server reports more drawables than there can be screens or than its reply holds.
std::optional<ScreenDrawables> __glXPanoramiXInfo(const GlxDisplayPrivate& display, XID drawable);

}  // namespace qor
