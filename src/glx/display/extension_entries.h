// Xlib's per-display entries for an X extension.
#pragma once

#include <X11/Xlib.h>

#include "threads/thread.h"
#include "wire/xlib_internals.h"

extern "C" {
#include <X11/extensions/extutil.h>
}

namespace qor {

/// One extension's entries on all displays. Xlib's utilities look at the most recently used entry
/// without a lock, while another thread may be closing that entry's display; this adds the lock.
class ExtensionEntries {
public:
    /// The close-display hook must call remove().
    constexpr ExtensionEntries(const char* name, int eventCount, const XExtensionHooks& hooks)
        : name_(name), eventCount_(eventCount), hooks_(hooks) {}

    /// The extension's numbers on `display`, or null if the server lacks it. The first call for a
    /// display asks the server and installs the hooks. The caller holds ExclusiveDisplay.
    const XExtCodes* codesOn(Display* display);

    int remove(Display* display);

private:
    const XExtDisplayInfo* find(Display* display);

    const char* name_;
    int eventCount_;
    XExtensionHooks hooks_;
    XExtensionInfo entries_{};
    mutex_t lock_{};
};

}  // namespace qor
