#include "system/visual_gamma.h"

namespace qor {

int XVelonixGetVisualGamma(Display* display, int screen, Visual* visual, double* gamma) {
    if (screen < 0 || screen >= ScreenCount(display) || !visual) return BadValue;
    // X servers on Linux correct a whole monitor or nothing: none has gamma-corrected visuals.
    *gamma = kStandardGamma;
    return Success;
}

}  // namespace qor
