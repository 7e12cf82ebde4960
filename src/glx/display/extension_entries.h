// Xlib's per-display entries for an X extension.
#pragma once

#include <X11/Xlib.h>

#include "wire/xlib_internals.h"

namespace qor {

/// Xlib's own lock of a display, for a look at or a change of the display's lists of extensions
/// and their data, which Xlib changes under it too. Nothing waits for the server while it is held,
/// and it sends nothing.
class [[nodiscard]] DisplayListsLock {
public:
    explicit DisplayListsLock(Display* display) : display_(display) { LockDisplay(display_); }
    ~DisplayListsLock() { UnlockDisplay(display_); }
    DisplayListsLock(const DisplayListsLock&) = delete;
    DisplayListsLock& operator=(const DisplayListsLock&) = delete;

private:
    Display* display_;
};

/// One extension's entry on each display, kept in the display's own list of extensions, which
/// Xlib frees as it closes the display. The library keeps no list of displays of its own, nor
/// lets one be kept for it: X's extension utility library would also enter every display in the
/// process in a list that it frees without a lock when its last display closes, and two threads
/// closing their displays at once would then free it twice.
class ExtensionEntries {
public:
    /// `closeDisplay` tells the library's entry from any other for the same extension, so it is a
    /// function of the caller's, and no other ExtensionEntries has it.
    constexpr ExtensionEntries(const char* name, CloseDisplayType closeDisplay,
                               ErrorStringType errorString = nullptr)
        : name_(name), closeDisplay_(closeDisplay), errorString_(errorString) {}

    /// The extension's numbers on `display`, or null if the server lacks it. The first call for a
    /// display asks the server and installs the hooks; later ones ask nothing, whatever the
    /// answer was. The server is asked with no lock held, so two threads may both ask at first:
    /// the entry of the first to be back gets the hooks.
    const XExtCodes* codesOn(Display* display) const;

private:
    /// The caller holds DisplayListsLock.
    const _XExtension* find(Display* display) const;
    /// The entry whose numbers are `codes`, with the hooks, unless another has them already.
    const _XExtension* adopt(Display* display, const XExtCodes& codes) const;

    const char* name_;
    CloseDisplayType closeDisplay_;
    ErrorStringType errorString_;
};

}  // namespace qor
