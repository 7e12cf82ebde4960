#include "direct/drawable_list.h"

#include "context/thread_hash.h"
#include "direct/drawable_record.h"
#include "direct/glx_window_list.h"

namespace qor {
namespace {

void freeIfAbandoned(GlxDrawable& record) {
    if (!record.list && record.useCount == 0) cglxdFreeGlxDrawable(&record);
}

bool belongsToAnotherThread(const GlxDrawable& record, unsigned slot) {
    return isMultiThreaded() && record.ownerSlot != GlxDrawable::kNoOwner &&
           record.ownerSlot != static_cast<int>(slot);
}

/// The last match, which is the one that the sweep finds too: of two records of one drawable, the
/// one nearer the tail is the older.
GlxDrawable* findRecord(const GlxDisplayPrivate& display, XID xid) {
    GlxDrawable* found = nullptr;
    for (GlxDrawable& record : LinkedList(display.drawableList)) {
        if (record.xid == xid) found = &record;
    }
    return found;
}

}  // namespace

void EndDrawableUse::operator()(GlxDrawable* record) const {
    --record->useCount;
    freeIfAbandoned(*record);
}

DrawableUse useDrawable(GlxDrawable* record) {
    if (record) ++record->useCount;
    return DrawableUse(record);
}

bool isGone(const GlxDrawable& record, unsigned slot) {
    return record.screenRecord->isDrawableGone(record.coreDrawable, slot);
}

GlxDrawable* cglxdFindGlxDrawable(GlxDisplayPrivate& display, XID xid, unsigned slot) {
    GlxDrawable* found = nullptr;
    for (GlxDrawable& record : LinkedList(display.drawableList)) {
        if (record.xid == xid) found = &record;
        if (belongsToAnotherThread(record, slot) || !isGone(record, slot)) continue;
        if (found == &record) found = nullptr;
        retireDrawable(record);
    }
    return found;
}

GlxDrawable* lookUpDrawable(GlxDisplayPrivate& display, XID drawable) {
    return findRecord(display, xDrawableOf(display, drawable));
}

void retireDrawable(GlxDrawable& record) {
    if (record.list) {
        removeFromList(*record.list, record);
        for (GlxDrawable& other : LinkedList(*record.list)) {
            if (other.nextScreenDrawable == &record) {
                other.nextScreenDrawable = record.nextScreenDrawable;
            }
        }
        record.nextScreenDrawable = nullptr;
        record.list = nullptr;
    }
    freeIfAbandoned(record);
}

void cglxdDestroyGlxDrawable(GlxDisplayPrivate& display, XID drawable) {
    GlxDrawable* record =
        cglxdFindGlxDrawable(display, xDrawableOf(display, drawable), callersHashSlot());
    if (!record) return;
    if (record->useCount > 0) {
        record->screenRecord->markDrawableDestroyed(record->coreDrawable, true);
    } else {
        retireDrawable(*record);
    }
}

void freeAllDrawables(GlxDisplayPrivate& display) {
    for (GlxDrawable& record : LinkedList(display.drawableList)) cglxdFreeGlxDrawable(&record);
    display.drawableList = nullptr;
}

}  // namespace qor
