#include "multiscreen/render_mode_switch.h"

#include <bit>
#include <cstdio>

#include "context/current_context.h"
#include "context/process_settings.h"
#include "dispatch/dispatch_variables.h"
#include "multiscreen/dispatch_mode.h"
#include "multiscreen/forward/forward_tables.h"
#include "multiscreen/held_error.h"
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

/// A single screen's own tables would not tell when a wait is over, nor give an error that the
/// context holds. The forwarders do, and they reach that screen alone.
void routeThroughForwarders(GlxClientContext& head, const GlxClientContext& screen) {
    GlxContextHeader& route = head.xineramaGlobal->waitingRoute;
    route = {screen.renderContext, &xiDt_ProcTable, &xiDt_PrimTable};
    routeCommands(head, route);
}

void waitInForwarders(GlxClientContext& head) {
    routeThroughForwarders(head, *head.primaryScreenContext);
}

void routeToScreen(GlxClientContext& head, GlxClientContext& screen) {
    head.xineramaGlobal->recorder.flushOnFlush = true;  // Its glDrawBuffer calls will go unseen.
    if (head.xineramaGlobal->heldError != GL_NO_ERROR) {
        routeThroughForwarders(head, screen);
    } else {
        routeCommands(head, screen);
    }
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

/// Only a screen that renders alone, in a single-threaded program, and that takes the commands
/// through its own tables, may redirect them.
void setCoreMode(const GlxClientContext& screen, bool oneOfSeveral) {
    const bool ownsDispatch =
        !oneOfSeveral && !isMultiThreaded() && screen.xineramaGlobal->heldError == GL_NO_ERROR;
    screen.screenRecord->renderSwitchSetMode(
        screen.renderContext, oneOfSeveral, ownsDispatch ? &curProcTablePtr : &dummyProcTable,
        ownsDispatch ? &qorOglCurPrimTablePtr : &dummyPrimTable);
}

void tellCore(GlxClientContext& head, const Placement& before, const Placement& now) {
    const GlxClientContext& source = *before.primary;
    if (before.single() && !now.single() && isInRecordingMode(head)) resumeRecording(head, source);
    for (const GlxClientContext& screen : screensOf(head)) {
        if (needsState(screen, before, now)) {
            source.screenRecord->renderSwitchCopyState(source.renderContext, screen.renderContext);
        }
        if (screen.screenVisible) setCoreMode(screen, !now.single());
    }
}

void switchTo(GlxClientContext& head, const Finder& finder, const Placement& before,
              const Placement& now, bool tell) {
    drainScreens(head);
    // The new primary's server doesn't know the old one's error.
    if (now.primary != before.primary) holdServerError(head);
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

    const bool waits = mustWait(head, before.single() && now.mask != before.mask);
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

void routeStraightToScreen(GlxClientContext& head) {
    const XineramaGlobal& shared = *head.xineramaGlobal;
    // A switch that waits for the end of a list or a primitive would never come through the
    // screen's own tables: only the forwarders end the wait.
    if (shared.visibleScreenCount != 1 || shared.switchPending) return;
    GlxClientContext& screen = *head.primaryScreenContext;
    routeCommands(head, screen);
    setCoreMode(screen, /*oneOfSeveral=*/false);
}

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
