#include "glx/display/extension_entries.h"

#include "threads/scoped_lock.h"

namespace qor {

const XExtCodes* ExtensionEntries::codesOn(Display* display) {
    const XExtDisplayInfo* entry = find(display);
    // Not under the lock: this waits for the server, and frees nothing.
    if (!entry) entry = XextAddDisplay(&entries_, display, name_, &hooks_, eventCount_, nullptr);
    return entry ? entry->codes : nullptr;
}

int ExtensionEntries::remove(Display* display) {
    const ScopedLock lock(lock_);
    return XextRemoveDisplay(&entries_, display);
}

const XExtDisplayInfo* ExtensionEntries::find(Display* display) {
    const ScopedLock lock(lock_);
    return XextFindDisplay(&entries_, display);
}

}  // namespace qor
