#include "multiscreen/render_mode_switch.h"

#include <bit>
#include <cstdio>

#include "context/current_context.h"
#include "context/process_settings.h"
#include "dispatch/dispatch_variables.h"
#include "multiscreen/dispatch_mode.h"
#include "multiscreen/forward/forward_tables.h"
#include "pxa/pxa.h"

namespace qor {
namespace {

using ScreenTest = bool (*)(const GlxClientContext& screen);

bool isIn(uint32_t mask, const GlxClientContext& screen) {
    return (mask >> screen.screenIndex & 1) != 0;
}

bool showsDrawable(const GlxClientContext& screen) {
    // A make-current that failed may have left it without one.
    if (!screen.drawDrawable) return false;
    auto* grab = static_cast<PxaGrab*>(screen.drawDrawable->grab);
    return !grab || static_cast<uint8_t>(pxa_draw_empty(grab)) == 0;
}

bool isEnabled(const GlxClientContext& screen) { return screen.screenEnabled; }

void markShowing(GlxClientContext& screen, bool showing) {
    screen.screenEnabled = screen.screenVisible = showing;
}

void markVisible(GlxClientContext& screen, bool visible) { screen.screenVisible = visible; }

/// How a switch finds the screens, and which of their flags it then sets.
struct Finder {
    ScreenTest visible;
    void (*mark)(GlxClientContext& screen, bool visible);
};

constexpr Finder kByDrawable = {showsDrawable, markShowing};

/// The caller's choice by `screenEnabled` stands, also when it chose none: the screens of the last
/// switch are then visible again, but stay disabled.
constexpr Finder kByChoice = {isEnabled, markVisible};

/// The screens that a context renders to.
struct Placement {
    uint32_t mask;
    uint32_t count;
    GlxClientContext* primary;

    bool single() const { return count == 1; }
};

Placement lastPlacement(const GlxClientContext& head) {
    const XineramaGlobal& shared = *head.xineramaGlobal;
    return {shared.visibleScreenMask, shared.visibleScreenCount, head.primaryScreenContext};
}

Placement findPlacement(GlxClientContext& head, ScreenTest visible) {
    Placement found{};
    for (GlxClientContext& screen : screensOf(head)) {
        if (!visible(screen)) continue;
        found.mask |= 1U << screen.screenIndex;
        if (found.count++ == 0) found.primary = &screen;
    }
    return found;
}

void keepPlacement(GlxClientContext& head, const Placement& now) {
    for (GlxClientContext& screen : screensOf(head)) {
        screen.primaryScreenContext = now.primary;
        screen.primaryScreenIndex = now.primary->screenIndex;
        screen.screenMask = now.mask;
    }
    head.xineramaGlobal->visibleScreenMask = now.mask;
    head.xineramaGlobal->visibleScreenCount = now.count;
}

/// Commands that went straight to a screen have passed no forwarder, so the screen has to be asked.
void learnOpenList(GlxClientContext& head) {
    GLint list = 0;
    GLint mode = 0;
    callSlot<&ProcTable::GetIntegerv>(*head.primaryScreenContext, GL_LIST_INDEX, &list);
    if (list == 0) return;
    callSlot<&ProcTable::GetIntegerv>(*head.primaryScreenContext, GL_LIST_MODE, &mode);
    openList(head, list, mode);
}

bool mustWait(GlxClientContext& head, bool leavesSingleScreen) {
    head.xineramaGlobal->recorder.stream.sync();
    if (head.primaryScreenContext->renderContext->inBeginEnd) return true;
    if (leavesSingleScreen) learnOpenList(head);
    return head.xineramaGlobal->listMode != 0;
}

/// A single screen's own tables would not tell when the wait is over. The forwarders do, and they
/// reach that screen alone.
void waitInForwarders(GlxClientContext& head) {
    GlxContextHeader& route = head.xineramaGlobal->waitingRoute;
    route = {head.primaryScreenContext->renderContext, &xiDt_ProcTable, &xiDt_PrimTable};
    routeCommands(head, route);
}

void routeToScreen(GlxClientContext& head, GlxClientContext& screen) {
    head.xineramaGlobal->recorder.flushOnFlush = true;  // Its glDrawBuffer calls will go unseen.
    routeCommands(head, screen);
    if (!isMultiThreaded() || !screen.drawDrawable) return;
    screen.threadHashSlot = head.xineramaGlobal->recorderHashSlot;
    screen.screenRecord->renderSwitchBindThread(screen.drawDrawable->coreDrawable,
                                                screen.renderContext);
}

void routeToScreens(GlxClientContext& head) {
    routeThroughMode(head);
    if (!isMultiThreaded()) return;
    for (GlxClientContext& screen : screensOf(head)) {
        screen.threadHashSlot = hashSlotOf(screen.workerThreadId);
    }
}

void printNotice(const GlxClientContext& head, const Placement& before, const Placement& now) {
    const auto kindOf = [](const Placement& placement) {
        return placement.single() ? "single screen" : "multi-screen";
    };
    std::fprintf(stderr, "gc 0x%x: Switch rendering from %s to %s%s!\n",
                 static_cast<unsigned>(std::bit_cast<uintptr_t>(&head)), kindOf(before),
                 before.single() == now.single() ? "another " : "", kindOf(now));
}

/// Whether the screen is to get the state of the old primary. Between two sets of several screens
/// that goes for all that were left out, even those that still are.
bool needsState(const GlxClientContext& screen, const Placement& before, const Placement& now) {
    if (&screen == before.primary || isIn(before.mask, screen)) return false;
    return screen.screenVisible || (!before.single() && !now.single());
}

/// Only a screen that renders alone, in a single-threaded program, may redirect the commands.
void setCoreMode(const GlxClientContext& screen, const Placement& now) {
    const bool ownsDispatch = now.single() && !isMultiThreaded();
    screen.screenRecord->renderSwitchSetMode(
        screen.renderContext, !now.single(), ownsDispatch ? &curProcTablePtr : &dummyProcTable,
        ownsDispatch ? &qorOglCurPrimTablePtr : &dummyPrimTable);
}

void tellCore(GlxClientContext& head, const Placement& before, const Placement& now) {
    const GlxClientContext& source = *before.primary;
    if (before.single() && !now.single() && isInRecordingMode(head)) resumeRecording(head, source);
    for (const GlxClientContext& screen : screensOf(head)) {
        if (needsState(screen, before, now)) {
            source.screenRecord->renderSwitchCopyState(source.renderContext, screen.renderContext);
        }
        if (screen.screenVisible) setCoreMode(screen, now);
    }
}

void switchTo(GlxClientContext& head, const Finder& finder, const Placement& before,
              const Placement& now, bool tell) {
    drainScreens(head);
    for (GlxClientContext& screen : screensOf(head)) finder.mark(screen, isIn(now.mask, screen));
    if (tell) keepPlacement(head, now);

    if (now.single()) {
        routeToScreen(head, *now.primary);
    } else {
        routeToScreens(head);
    }

    if (tell) {
        if (xiPrintMessage) printNotice(head, before, now);
        tellCore(head, before, now);
    }
    for (const GlxClientContext& screen : screensOf(head)) {
        if (!screen.screenVisible) continue;
        screen.screenRecord->renderSwitchFinish(screen.renderContext,
                                                before.primary->renderContext);
    }
}

void followDrawable(GlxClientContext& head, const Finder& finder) {
    const Placement before = lastPlacement(head);
    const Placement found = findPlacement(head, finder.visible);
    const Placement now = found.count == 0 ? before : found;

    // The errors that copies took from the screens come through the forwarders alone.
    const bool waits = mustWait(head, before.single() && now.mask != before.mask) ||
                       (now.single() && !head.xineramaGlobal->takenErrors.empty());
    head.xineramaGlobal->switchPending = waits;
    if (!waits) {
        switchTo(head, finder, before, now, found.mask != before.mask);
    } else if (before.single()) {
        waitInForwarders(head);
    }
}

/// The calling thread's context, if this is the thread in which it follows its window.
GlxClientContext* followingContext() {
    GlxClientContext& current = __glXGetCurrentMasterContext();
    return isChain(current) && current.appThread == thr_self() ? &current : nullptr;
}

}  // namespace

void xiResetXineramaRenderMode(GlxClientContext& head) { followDrawable(head, kByDrawable); }

void xiResetXineramaGLPRenderMode(GlxClientContext& head) { followDrawable(head, kByChoice); }

void catchUpOnMoves() {
    if (GlxClientContext* head = followingContext()) resumePendingSwitch(*head);
}

Bool __glXineramaConfigNotifyFunc(Display*, XEvent*, xEvent*) {
    xEventInterceptable = true;
    GlxClientContext* head = followingContext();
    if (!head) return False;
    if (xiRenderModeSwitch) {
        xiResetXineramaRenderMode(*head);
    } else {
        head->xineramaGlobal->switchPending = true;
    }
    return False;
}

}  // namespace qor
