// The interposer: a collaboration product's library, whose hooks run around every buffer swap and
// after every flush of a direct context. Two events from the server switch it on and off.
//
// Xlib delivers those events with the display locked, and the interposer may call back into Xlib
// and GLX. So nothing here takes a lock.
#pragma once

#include <X11/Xlib.h>

#include "context/display_record.h"

namespace qor {

/// Counted from the display's first GLX event.
inline constexpr int kInterposerEnableEvent = 1;
inline constexpr int kInterposerDisableEvent = 2;

/// The last step of a display's set-up: listens for the two events, or with QOR_OGL_DRAVEL3D_EBL
/// enables the interposer outright.
void prepareInterposer(const GlxDisplayPrivate& display);

/// Says which core module, if any, renders for the thread in `slot` from now on. Enabling and
/// disabling need one, and wait for the next catchUpInterposer() while no thread has any.
void noteCurrentCore(unsigned slot, const GlxScreenRecord* core);

/// Carries out an enable or disable that had to wait.
void catchUpInterposer();

/// Runs the pre-swap hook now, and the post-swap hook at the end of the scope.
class [[nodiscard]] InterposedSwap {
public:
    InterposedSwap(Display* display, XID drawable);
    ~InterposedSwap();

    InterposedSwap(const InterposedSwap&) = delete;
    InterposedSwap& operator=(const InterposedSwap&) = delete;

private:
    Display* display_;
    XID drawable_;
};

}  // namespace qor
