// What a core module does for a drawable in the server's place. Each function says so when the
// drawable is not one of direct rendering's, and the server has to be asked after all.
// The caller does not hold ThreadHashLock.
#pragma once

#include <optional>

#include "context/display_record.h"

namespace qor {

/// A single-buffered drawable counts as swapped.
[[nodiscard]] bool swapDirectly(GlxDisplayPrivate& display, XID drawable);

[[nodiscard]] bool resizeVideoDirectly(GlxDisplayPrivate& display, XID drawable, float factor);

/// Answers only for the drawable that the calling thread draws to.
std::optional<float> videoResizeFactorOf(const GlxDisplayPrivate& display, XID drawable);

/// The pixel value of `overlay` through which `underlay` shows, if the underlay is drawn directly
/// and the core module knows.
std::optional<unsigned> transparentIndexOf(GlxDisplayPrivate& display, Window overlay,
                                           Window underlay);

}  // namespace qor
