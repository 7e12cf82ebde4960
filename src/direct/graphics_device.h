// Which graphics device shows a screen.
#pragma once

#include <cstddef>
#include <optional>

#include "base/heap.h"
#include "context/display_record.h"
#include "pxa/pxa.h"
#include "system/device_identifier.h"

namespace qor {

inline constexpr std::size_t kMaxDeviceIdentifierLength = 115;

struct GraphicsDevice {
    HeapPtr<char> identifier;  ///< Has passed isFitForFileName().
    HeapPtr<char> path;
};

/// Asks the direct access library, or failing that the root window's DXQ_DEVICE_NAME property.
std::optional<GraphicsDevice> identifyDevice(const GlxDisplayPrivate& display, int screen);

/// The identifier becomes part of the name of a module to load, and any X client can choose the
/// device that it comes from.
bool isFitForFileName(const DeviceIdentifier& identifier);

inline PxaGrab* cglxPxaGrabDrawable(Display* display, Drawable drawable) {
    return XPxaGrabDrawable(display, drawable);
}

inline void cglxPxaUnGrabDrawable(PxaGrab* grab, Drawable drawable) {
    XPxaUnGrabDrawable(grab, drawable);
}

}  // namespace qor
