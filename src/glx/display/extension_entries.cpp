#include "glx/display/extension_entries.h"

#include "context/server_wait.h"

namespace qor {
namespace {

/// Xlib gives a real extension a major opcode from 128 on. An entry without one records that the
/// server lacks the extension.
bool isPresent(const XExtCodes& codes) { return codes.major_opcode != 0; }

}  // namespace

const XExtCodes* ExtensionEntries::codesOn(Display* display) const {
    const _XExtension* entry = nullptr;
    {
        const DisplayListsLock lock(display);
        entry = find(display);
    }
    if (!entry) {
        // Xlib enters nothing for an extension that the server lacks, nor when it runs out of
        // memory, which is then taken for the same. An entry of no extension keeps the answer, so
        // that the server is asked once.
        XExtCodes* codes = awaitServer([&] { return XInitExtension(display, name_); });
        if (!codes) codes = XAddExtension(display);
        if (codes) entry = adopt(display, *codes);
    }
    return entry && isPresent(entry->codes) ? &entry->codes : nullptr;
}

const _XExtension* ExtensionEntries::find(Display* display) const {
    for (const _XExtension* entry = display->ext_procs; entry; entry = entry->next) {
        if (entry->close_display == closeDisplay_) return entry;
    }
    return nullptr;
}

/// Of two threads that entered the extension at once, the first to get here installs the hooks in
/// its entry. The other entry stays without them, and says the same of the same extension.
const _XExtension* ExtensionEntries::adopt(Display* display, const XExtCodes& codes) const {
    const DisplayListsLock lock(display);
    if (const _XExtension* first = find(display)) return first;
    for (_XExtension* entry = display->ext_procs; entry; entry = entry->next) {
        if (&entry->codes != &codes) continue;
        entry->close_display = closeDisplay_;
        if (isPresent(codes)) entry->error_string = errorString_;
        return entry;
    }
    return nullptr;
}

}  // namespace qor
