/*
 * Ties a client record to its drawables on two levels: the core module's binding, and the uses
 * that the record holds on the drawable records. A raw pointer in `drawDrawable` or `readDrawable`
 * stands for one use that the context owns; it goes in through release() and comes out through
 * takeUse. Binding takes the new uses first, then switches the core module, and only then ends the
 * old uses.
 */
#include "direct/binding.h"

#include <utility>

#include "context/thread_hash.h"
#include "direct/drawable_list.h"
#include "direct/drawable_record.h"
#include "direct/glx_window_list.h"
#include "direct/pix_format.h"

namespace qor {
namespace {

DrawableUse findOrCreate(GlxDisplayPrivate& display, const GlxClientContext& context, XID drawable,
                         unsigned slot) {
    const XID xid = xDrawableOf(display, drawable);
    GlxDrawable* record = cglxdFindGlxDrawable(display, xid, slot);
    return useDrawable(record ? record : cglxdCreateGlxDrawable(display, &context, xid, slot));
}

// Empties the member as it hands over the use, so the context keeps no pointer to a record whose
// use has ended.
DrawableUse takeUse(GlxDrawable*& member) { return DrawableUse(std::exchange(member, nullptr)); }

void dropDrawables(GlxClientContext& context) {
    takeUse(context.drawDrawable).reset();
    takeUse(context.readDrawable).reset();
}

void releaseDrawablesInCore(const GlxClientContext& context) {
    context.screenRecord->bindDrawables(nullptr, context.renderContext, nullptr, nullptr, 0);
}

bool releaseInCore(const GlxClientContext& context) {
    releaseDrawablesInCore(context);
    return context.screenRecord->bindContext(nullptr, context.renderContext) == 0;
}

// The core module's functions return 0 for success. Drawables are bound before the context, and a
// failure undoes the steps taken so far, so a false result leaves nothing half bound.
bool bindInCore(const GlxClientContext& context, OglContext* previous, GlxDrawable* draw,
                GlxDrawable* read, unsigned slot) {
    const GlxScreenRecord& core = *context.screenRecord;
    if (core.bindDrawables(context.renderContext, previous, draw, read, slot) != 0) {
        releaseDrawablesInCore(context);
        return false;
    }
    if (core.bindContext(context.renderContext, previous) != 0) {
        releaseInCore(context);
        return false;
    }
    return true;
}

void dropIfGone(GlxDrawable*& member, unsigned slot) {
    if (!member || !isGone(*member, slot)) return;
    // The use lasts until the end of the function, so the record is still held while
    // retireDrawable works on it.
    const DrawableUse ending = takeUse(member);
    retireDrawable(*ending);
}

}  // namespace

bool cglxdMakeGlxDrawCurrent(GlxDisplayPrivate& display, XID draw, XID read,
                             GlxClientContext& context, const GlxClientContext& previous,
                             unsigned slot) {
    if (context.renderMode != GL_RENDER) return false;

    // Until release() below, the new uses belong to these locals. An early return ends them and
    // leaves the context's own members alone.
    DrawableUse drawRecord = findOrCreate(display, context, draw, slot);
    if (!drawRecord) return false;
    DrawableUse readRecord = read ? findOrCreate(display, context, read, slot) : nullptr;
    if (read && !readRecord) return false;
    if (!checkCtxDrawableCompatibilty(context, *drawRecord)) return false;

    // In a multi-threaded program `dummyContext` has a rendering context of its own, which no core
    // module created, so it is passed as null.
    const bool bound = bindInCore(context, isDummy(previous) ? nullptr : previous.renderContext,
                                  drawRecord.get(), readRecord.get(), slot);
    // Comes after the core module has switched. Since the new uses are already held, binding the
    // same drawable again does not drop its last use in between.
    dropDrawables(context);
    if (!bound) return false;

    drawRecord->ownerSlot = static_cast<int>(slot);
    context.drawDrawable = drawRecord.release();
    context.readDrawable = readRecord.release();
    return true;
}

bool unbindContext(GlxClientContext& context) {
    const bool released = releaseInCore(context);
    dropDrawables(context);
    return released;
}

void disownDrawables(GlxClientContext& context, unsigned slot) {
    for (const GlxClientContext& screen : screensOf(context)) {
        GlxDrawable* record = screen.drawDrawable;
        // Another thread may have bound the same record since. If slot 5 bound it and then slot 9,
        // the owner is 9, and disowning from slot 5 must leave that as it is.
        if (record && record->ownerSlot == static_cast<int>(slot)) {
            record->ownerSlot = GlxDrawable::kNoOwner;
        }
    }
}

void cglxdFreeZombieGlxDrawables(GlxClientContext& context, unsigned slot) {
    for (GlxClientContext& screen : screensOf(context)) {
        dropIfGone(screen.drawDrawable, slot);
        dropIfGone(screen.readDrawable, slot);
    }
}

}  // namespace qor
