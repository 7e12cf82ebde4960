#include "glx/display/extension_entries.h"

namespace qor {
namespace {

/// Xlib gives a real extension a major opcode from 128 on. An entry without one records that the
/// server lacks the extension.
bool isPresent(const XExtCodes& codes) { return codes.major_opcode != 0; }

}  // namespace

const XExtCodes* ExtensionEntries::codesOn(Display* display) const {
    const _XExtension* entry = find(display);
    if (!entry) entry = add(display);
    return entry && isPresent(entry->codes) ? &entry->codes : nullptr;
}

const _XExtension* ExtensionEntries::find(Display* display) const {
    for (const _XExtension* entry = display->ext_procs; entry; entry = entry->next) {
        if (entry->close_display == closeDisplay_) return entry;
    }
    return nullptr;
}

const _XExtension* ExtensionEntries::add(Display* display) const {
    XExtCodes* codes = XInitExtension(display, name_);
    // Xlib enters nothing for an extension that the server lacks, nor when it runs out of memory,
    // which is then taken for the same. An entry of no extension keeps the answer, so that the
    // server is asked once.
    if (!codes) codes = XAddExtension(display);
    if (!codes) return nullptr;
    XESetCloseDisplay(display, codes->extension, closeDisplay_);
    if (isPresent(*codes)) XESetErrorString(display, codes->extension, errorString_);
    return find(display);
}

}  // namespace qor
