#pragma once

#include <X11/Xlib.h>

#include "system/visual_gamma.h"

namespace qor {

/// Whether a visual is gamma-corrected, which the visual and configuration choices prefer.
inline bool cglxNonStandardGamma(Display* dpy, int screen, Visual* visual) {
    double gamma = kStandardGamma;
    return XVelonixGetVisualGamma(dpy, screen, visual, &gamma) == Success &&
           gamma != kStandardGamma;
}

}  // namespace qor
