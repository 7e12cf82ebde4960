// A display's list of directly drawn drawables. The caller holds ThreadHashLock.
//
// X doesn't tell the library when a window is destroyed, so searches ask the core module and sweep
// out what is gone. A record that a context still uses survives that as a zombie, off the list,
// until its last use ends.
#pragma once

#include <memory>

#include "base/linked_list.h"
#include "context/display_record.h"

namespace qor {

struct EndDrawableUse {
    void operator()(GlxDrawable* record) const;
};

/// Keeps a record allocated. A context holds one for each of `drawDrawable` and `readDrawable`.
using DrawableUse = std::unique_ptr<GlxDrawable, EndDrawableUse>;

/// `record` may be null.
DrawableUse useDrawable(GlxDrawable* record);

/// Asks the core module, on behalf of the thread in `slot`.
bool isGone(const GlxDrawable& record, unsigned slot);

/// The record of the X drawable `xid`, or null. Sweeps the list, but leaves alone the records that
/// belong to a thread other than the one in `slot`. Of several records of `xid` the last in the
/// list counts, and if that one is swept out the answer is null, whatever the others are.
GlxDrawable* cglxdFindGlxDrawable(GlxDisplayPrivate& display, XID xid, unsigned slot);

/// The same without the sweep, and for a GLX window too.
GlxDrawable* lookUpDrawable(GlxDisplayPrivate& display, XID drawable);

/// Takes `record` off the list, and frees it unless it is in use.
void retireDrawable(GlxDrawable& record);

/// The application is destroying `drawable`. While a context uses it, the core module is only told.
void cglxdDestroyGlxDrawable(GlxDisplayPrivate& display, XID drawable);

/// For the close of the display, once no context is bound to any of them.
void freeAllDrawables(GlxDisplayPrivate& display);

/// `first` and the records of the same drawable on the physical screens behind it.
inline auto screensOf(GlxDrawable& first) {
    return LinkedList<GlxDrawable, &GlxDrawable::nextScreenDrawable>(&first);
}

}  // namespace qor
