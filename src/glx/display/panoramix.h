// Whether a display of the Qor server is made of several physical screens.
#pragma once

#include "context/display_record.h"

namespace qor {

/// Fills the PanoramiX fields of a new record, and decides whether multi-screen rendering is in
/// force. A server without the extension is no failure. One that has it and cannot describe its
/// screens is, and so is one with more than kMaxPhysicalScreens.
[[nodiscard]] bool probePanoramiX(GlxDisplayPrivate& display);

}  // namespace qor
