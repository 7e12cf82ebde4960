#include "multiscreen/screen_binding.h"

#include <algorithm>
#include <span>

#include "context/process_settings.h"
#include "context/thread_hash.h"
#include "direct/binding.h"
#include "multiscreen/dispatch_mode.h"
#include "multiscreen/render_mode_switch.h"
#include "wire/display_and_hash_lock.h"
#include "wire/screen_drawables.h"

namespace qor {
namespace {

constexpr SourcePlace kWorkerConflictPlace = {"cglxdmakecurrent", 1096};

/// Brings `ids` up to date. Only a drawable other than the last one costs a round trip.
bool findScreenDrawables(const GlxDisplayPrivate& display, XID drawable,
                         std::span<XID, kMaxPhysicalScreens> ids) {
    if (ids.front() == drawable) return true;
    std::optional<ScreenDrawables> found = ScreenDrawables{};
    if (drawable != None) {
        // Nothing is bound yet, and the context being bound is claimed.
        const RoundTripAside aside;
        found = __glXPanoramiXInfo(display, drawable);
    }
    if (found) std::copy(found->ids.begin(), found->ids.end(), ids.begin());
    return found.has_value();
}

/// Lets a swap find all of the drawable's records when no context leads to them.
void linkDrawables(GlxClientContext& head) {
    GlxDrawable* previous = nullptr;
    for (const GlxClientContext& screen : screensOf(head)) {
        if (previous) previous->nextScreenDrawable = screen.drawDrawable;
        previous = screen.drawDrawable;
    }
}

/// In a multi-threaded program a core module may look a worker's context up in the thread hash.
bool attachWorkers(GlxClientContext& head, unsigned applicationSlot) {
    if (!isMultiThreaded() || head.threadState != ThreadState::Running) return true;
    for (GlxClientContext& screen : screensOf(head)) {
        const unsigned slot = hashSlotOf(screen.workerThreadId);
        const GlxClientContext& occupant = *__glXThreadArray[slot];
        if (!isDummy(occupant) && &occupant != &screen) {
            reportHashConflict(kWorkerConflictPlace);
            detachWorkers(head);
            return false;
        }
        __glXThreadArray[slot] = &screen;
        screen.threadHashSlot = slot;
        screen.screenRecord->attachWorkerThread(
            screen.renderContext, screen.drawDrawable->coreDrawable, applicationSlot, slot);
    }
    return true;
}

}  // namespace

bool bindScreens(GlxDisplayPrivate& display, XID draw, XID read, GlxClientContext& head,
                 GlxClientContext& previous) {
    auto& ids = head.xineramaGlobal->screenDrawableIds;
    if (!findScreenDrawables(display, draw, ids.draw) ||
        !findScreenDrawables(display, read, ids.read)) {
        return false;
    }

    const unsigned slot = callersHashSlot();
    cglxdFreeZombieGlxDrawables(previous, slot);
    head.xineramaGlobal->fullyBound = false;
    const GlxClientContext* replaced = &previous;
    for (GlxClientContext& screen : screensOf(head)) {
        const int i = screen.screenIndex;
        if (!cglxdMakeGlxDrawCurrent(display, ids.draw[i], ids.read[i], screen, *replaced, slot)) {
            return false;
        }
        replaced = replaced->nextScreenContext ? replaced->nextScreenContext : &dummyContext;
    }
    head.xineramaGlobal->fullyBound = true;
    linkDrawables(head);

    if (head.threadState == ThreadState::NotStarted) chooseFirstMode(head);
    head.xineramaGlobal->recorderHashSlot = slot;
    return attachWorkers(head, slot);
}

void detachWorkers(GlxClientContext& head) {
    for (GlxClientContext& screen : screensOf(head)) {
        if (screen.workerThreadId == 0) continue;
        GlxClientContext* occupant = &screen;
        __glXThreadArray[hashSlotOf(screen.workerThreadId)].compare_exchange_strong(occupant,
                                                                                    &dummyContext);
    }
}

void startRendering(GlxClientContext& head) {
    const auto& ids = head.xineramaGlobal->screenDrawableIds;
    bool mayFollow = !isMultiThreaded();
    for (GlxClientContext& screen : screensOf(head)) {
        mayFollow = mayFollow && screen.renderModeTracking;
        if (&screen == &head) continue;
        screen.currentDisplay = head.currentDisplay;
        screen.drawXid = ids.draw[screen.screenIndex];
        screen.readXid = ids.read[screen.screenIndex];
    }
    routeThroughMode(head);

    if (!mayFollow) {
        // It may have rendered on a single screen until the program became multi-threaded.
        if (head.xineramaGlobal->visibleScreenCount == 1 && isInRecordingMode(head)) {
            resumeRecording(head, *head.primaryScreenContext);
        }
        return;
    }
    head.appThread = thr_self();
    // A server that has never reported a move may not report the next, so all screens stay in use.
    if (xEventInterceptable) xiResetXineramaRenderMode(head);
}

}  // namespace qor
