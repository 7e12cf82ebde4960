#pragma once

#include <X11/Xlib.h>

namespace qor {

/// The gamma of a monitor that is driven without correction.
inline constexpr double kStandardGamma = 2.22;

/// Stores the gamma of a visual of `screen` and returns Success (0), or returns an X error code.
/// It sends no request, so the display may be locked.
int XVelonixGetVisualGamma(Display* display, int screen, Visual* visual, double* gamma);

}  // namespace qor
