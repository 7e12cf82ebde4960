#include "glx/display/extension_entries.h"

#include "threads/scoped_lock.h"

namespace qor {
namespace {

/// Adding an entry also registers it with Xext's generic-event support, whose own list Xext
/// creates on first use without a lock. Two threads setting up displays at once could each create
/// one, and one list would be lost.
constinit mutex_t addLock{};

}  // namespace

const XExtCodes* ExtensionEntries::codesOn(Display* display) {
    const XExtDisplayInfo* entry = find(display);
    if (!entry) {
        // Not under lock_: this waits for the server, and frees nothing. addLock comes after the
        // caller's display lock, and nothing under it needs another display.
        const ScopedLock serialised(addLock);
        entry = find(display);
        if (!entry)
            entry = XextAddDisplay(&entries_, display, name_, &hooks_, eventCount_, nullptr);
    }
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
