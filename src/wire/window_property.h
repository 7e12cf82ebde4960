// The properties through which a server describes its hardware. Each is of the type of its own
// name.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>

#include "base/heap.h"

namespace qor {

struct WindowProperty {
    int format;         ///< The bits of an item. Xlib widens an item of 32 bits to a long.
    std::size_t count;  ///< Of items.
    HeapPtr<unsigned char> data;  ///< Never null, and followed by a zero byte.
};

/// The first `maxWords` words of the property. Empty if it is missing or of another type.
std::optional<WindowProperty> readWindowProperty(Display* display, Window window, const char* name,
                                                 long maxWords);

}  // namespace qor
