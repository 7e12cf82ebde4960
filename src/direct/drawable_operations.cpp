#include "direct/drawable_operations.h"

#include "context/current_context.h"
#include "direct/drawable_list.h"
#include "direct/drawable_record.h"
#include "wire/display_and_hash_lock.h"

namespace qor {
namespace {

/// Screen records are shared with other contexts, so the hooks of a mode never go into them.
struct DrawableOperations {
    decltype(GlxScreenRecord::swapBuffers) swapBuffers;
    decltype(GlxScreenRecord::videoResize) videoResize;
};

DrawableOperations operationsOf(const GlxScreenRecord& screen) {
    return {screen.swapBuffers, screen.videoResize};
}

DrawableOperations operationsOf(const GlxClientContext& head) {
    if (!rendersMultiScreen(head)) return operationsOf(*head.primaryScreenContext->screenRecord);
    return {head.multiScreenDispatch.swapHook, head.multiScreenDispatch.videoResizeHook};
}

/// Calls `operate(core, record, gc)`: once with the primary screen's rendering context for the
/// calling thread's own drawable, and for any other once per physical screen, without a context.
template <typename Operation>
bool operateOn(GlxDisplayPrivate& display, XID drawable, Operation operate) {
    if (const GlxClientContext* current = contextDrawingTo(display.display, drawable)) {
        // A failed make-current can leave a direct context without its drawable.
        const GlxClientContext& primary = *current->primaryScreenContext;
        if (primary.drawDrawable) {
            operate(operationsOf(*current), *primary.drawDrawable, primary.renderContext);
        }
        return current->isDirect;
    }

    const ThreadHashLock lock;
    GlxDrawable* first = lookUpDrawable(display, drawable);
    if (!first) return false;
    for (const GlxDrawable& record : screensOf(*first)) {
        operate(operationsOf(*record.screenRecord), record, nullptr);
    }
    return true;
}

}  // namespace

bool swapDirectly(GlxDisplayPrivate& display, XID drawable) {
    return operateOn(display, drawable,
                     [](DrawableOperations core, const GlxDrawable& record, OglContext* gc) {
                         if (!record.fbConfig->doubleBuffer) return;
                         core.swapBuffers(record.coreDrawable, gc);
                     });
}

bool resizeVideoDirectly(GlxDisplayPrivate& display, XID drawable, float factor) {
    return operateOn(display, drawable,
                     [=](DrawableOperations core, const GlxDrawable& record, OglContext* gc) {
                         core.videoResize(record.coreDrawable, gc, factor);
                     });
}

std::optional<float> videoResizeFactorOf(const GlxDisplayPrivate& display, XID drawable) {
    const GlxClientContext* current = contextDrawingTo(display.display, drawable);
    const GlxDrawable* record = current ? current->primaryScreenContext->drawDrawable : nullptr;
    if (!record) return std::nullopt;
    return record->screenRecord->getVideoResize(record->coreDrawable);
}

std::optional<unsigned> transparentIndexOf(GlxDisplayPrivate& display, Window overlay,
                                           Window underlay) {
    // A new record's questions to the server go aside, so the scope needs no lock of the display.
    const DisplayAndHashLock lock(nullptr);
    const unsigned slot = callersHashSlot();
    const DrawableUse below = useDrawable(cglxdFindGlxDrawable(display, underlay, slot));
    if (!below) return std::nullopt;
    GlxDrawable* above = cglxdFindGlxDrawable(display, overlay, slot);
    if (!above) above = cglxdCreateGlxDrawable(display, nullptr, overlay, slot);

    int index = 0;
    if (!above || !above->screenRecord->getTransparentIndex(above->coreDrawable,
                                                            below->coreDrawable, &index)) {
        return std::nullopt;
    }
    return index;
}

}  // namespace qor
