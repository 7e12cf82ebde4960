/*
 * Moves a multi-screen context between forwarding its commands to the screens and recording them
 * for threads. Changes go through enterMode(), which copies the new tables into the head and
 * reroutes the calling thread only if the context is current and renders on several screens.
 * chooseFirstMode() settles whether threads run; after that, glDrawBuffer and list calls may
 * switch the mode when maySwitchMode() allows it. The recorder in xineramaGlobal is synced before
 * recording is left, and refreshed when it is resumed.
 */
#include "multiscreen/dispatch_mode.h"

#include <cstdio>

#include "context/current_context.h"
#include "context/process_settings.h"
#include "context/thread_library.h"
#include "multiscreen/forward/forward_tables.h"
#include "multiscreen/record/control_recorders.h"
#include "multiscreen/record/recording_tables.h"
#include "multiscreen/record/recording_threads.h"
#include "multiscreen/xinerama_global.h"

namespace qor {
namespace {

/// Tells the user which mode the context is now in.
void printNotice(const GlxClientContext& head, const char* function, const char* verb) {
    if (!xiPrintMessage) return;
    std::fprintf(stderr, "%s: Xinerama is %s to %s-threaded mode.\n", function, verb,
                 isInRecordingMode(head) ? "multi" : "single");
}

bool isDoubleBuffered(const GlxClientContext& head) { return head.fbConfig->doubleBuffer != 0; }

bool hasScreensToRecord(const GlxClientContext& head) {
    return head.screenCount >= xiMinScnForMTMode;
}

bool recordsFromTheStart(const GlxClientContext& head) {
    if (head.threadState != ThreadState::Running) return false;
    // A minimum below 1 records even a single-buffered context. With a minimum of 2 and
    // isMultiThreaded() false, two screens record only if double-buffered.
    if (isMultiThreaded() || xiMinScnForMTMode < 1) return true;
    return hasScreensToRecord(head) && isDoubleBuffered(head);
}

bool maySwitchMode(const GlxClientContext& head) {
    // The mode stays put while a list is open, so that its glEndList takes the same tables as its
    // glNewList.
    return head.threadState == ThreadState::Running && !isMultiThreaded() &&
           rendersMultiScreen(head) && head.xineramaGlobal->listMode == 0;
}

}  // namespace

bool isInRecordingMode(const GlxClientContext& head) {
    return head.multiScreenDispatch.procTable == &xiMt_ProcTable;
}

void enterMode(GlxClientContext& head, const MultiScreenDispatch& mode) {
    head.multiScreenDispatch = mode;
    // The assignment has just replaced the handle too, and forwardingMode() leaves that null, so
    // it is filled in here.
    head.multiScreenDispatch.renderContext = head.primaryScreenContext->renderContext;
    if (rendersMultiScreen(head) && &__glXGetCurrentMasterContext() == &head) {
        routeThroughMode(head);
    }
}

void enterForwarding(GlxClientContext& head) { enterMode(head, forwardingMode(head.shareLists)); }

void chooseFirstMode(GlxClientContext& head) {
    const bool started = libthreadIsOpened && head.threadsAllowed && startRecordingThreads(head);
    head.threadState = started ? ThreadState::Running : ThreadState::Unavailable;
    head.xineramaGlobal->recorder.flushOnFlush = !isDoubleBuffered(head);
    // Needs threadState, which recordsFromTheStart() reads, to be settled by now.
    enterMode(head, recordsFromTheStart(head) ? recordingMode() : forwardingMode(head.shareLists));
    printNotice(head, "glXMakeCurrent", "set");
}

void followDrawBuffer(GlxClientContext& head, GLenum mode) {
    RecorderState& recorder = head.xineramaGlobal->recorder;
    const bool toBack = mode == GL_BACK || mode == GL_BACK_LEFT || mode == GL_BACK_RIGHT;
    // GL_BACK on a single-buffered context falls through and is treated like a front buffer.
    if (toBack && isDoubleBuffered(head)) {
        if (!isInRecordingMode(head) && hasScreensToRecord(head)) {
            xiSwitchToMtMode(head, "glDrawBuffer");
        }
        return;
    }

    recorder.flushOnFlush = true;
    // With a minimum of 1 or less, recording goes on into the front buffer and only flushOnFlush
    // changes.
    if (!isInRecordingMode(head) || !maySwitchMode(head) || xiMinScnForMTMode <= 1) return;
    // Forwarded commands go straight to the screens, so they would overtake recorded ones if the
    // stream were not synced first.
    recorder.stream.sync();
    enterForwarding(head);
    printNotice(head, "glDrawBuffer", "switching");
}

bool xiSwitchToMtMode(GlxClientContext& head, const char* command) {
    if (!maySwitchMode(head)) return false;
    enterMode(head, recordingMode());
    resumeRecording(head, *head.primaryScreenContext);
    printNotice(head, command, "switching");
    return true;
}

void resumeRecording(GlxClientContext& head, const GlxClientContext& source) {
    RecorderState& recorder = head.xineramaGlobal->recorder;
    recorder.stream.markUnfinished();
    // What the recorder remembers dates from before the bypassing commands, so it is dropped, and
    // the list names are taken from `source`.
    recorder.arrayMirror.forget();
    recorder.forgetNames();
    source.screenRecord->exportListNames(source.renderContext, &recorder.listNameRegistry);
}

void routeThroughMode(GlxClientContext& head) {
    // The stored handle is a copy, which does not follow a change of primaryScreenContext.
    head.multiScreenDispatch.renderContext = head.primaryScreenContext->renderContext;
    routeCommands(head, head.multiScreenDispatch);
}

void drainScreens(GlxClientContext& head) {
    // Tested before the mode, because isInRecordingMode() stays true for a recording mode that is
    // merely waiting.
    if (!rendersMultiScreen(head)) return callSlot<&ProcTable::Flush>(*head.primaryScreenContext);
    if (isInRecordingMode(head)) return xiPut_Finish(head.renderContext, /*beforeSwap=*/0);
    for (const GlxClientContext& screen : screensOf(head)) callSlot<&ProcTable::Flush>(screen);
}

}  // namespace qor
