/*
 * Makes a context current to the calling thread, or releases the one it has.
 * __glXMakeContextCurrent checks the handle and the threads, releases the old context if its
 * renderer or display differs, and calls the new context's makeCurrentMethod. The indirect method
 * reports back through becomeCurrent or abandonCurrentContext. Both end in replaceCurrentContext,
 * which installs the successor and clears up what it replaced.
 */
#include "glx/make_current.h"

#include "context/current_context.h"
#include "direct/interposer.h"
#include "glx/back_ends.h"
#include "glx/context_change.h"
#include "glx/context_record.h"
#include "glx/handles.h"
#include "glx/thread_checks.h"
#include "glx/threads.h"

namespace qor {
namespace {

// The places that the diagnostics name are fixed for each kind of context, so they don't follow
// from where this code stands.
struct DiagnosticPlaces {
    SourcePlace slotConflict;
    SourcePlace inOtherThread;
    SourcePlace inOtherThreadWithoutHash;
};

constexpr DiagnosticPlaces kIndirectPlaces = {
    {"cglxicmds", 133}, {"cglxicmds", 143}, {"cglxicmds", 155}};
constexpr DiagnosticPlaces kDirectPlaces = {
    {"cglxdmakecurrent", 768}, {"cglxdmakecurrent", 779}, {"cglxdmakecurrent", 792}};

const DiagnosticPlaces& placesFor(const GlxClientContext& context) {
    return context.isDirect ? kDirectPlaces : kIndirectPlaces;
}

void recordBinding(GlxClientContext& context, const Binding& binding) {
    context.currentDisplay = binding.display;
    context.drawXid = binding.draw;
    context.readXid = binding.read;
    context.contextTag = binding.tag;
}

void replaceCurrentContext(GlxClientContext& successor) {
    GlxClientContext& previous = __glXGetCurrentMasterContext();
    setCurrentContext(successor);
    noteCurrentCore(callersHashSlot(), successor.screenRecord);
    // Binding the same context again must stop here, or the loop below would wipe the binding that
    // becomeCurrent has just recorded.
    if (isDummy(previous) || &previous == &successor) return;

    for (GlxClientContext& screen : screensOf(previous)) recordBinding(screen, {});
    previous.renderBuffer.writePointer = previous.renderBuffer.start;
    // A context destroyed while it was current is freed only now that its successor is installed.
    // `previous` must not be touched after this.
    if (isDestroyed(previous)) freeDestroyedContext(previous);
}

/// A thread that reaches for another thread's context loses the one that it has.
bool mayTake(const GlxClientContext& context) {
    const DiagnosticPlaces& places = placesFor(context);
    if (!checkOwnHashSlot(places.slotConflict)) return false;
    if (checkNotCurrentElsewhere(
            context, isMultiThreaded() ? places.inOtherThread : places.inOtherThreadWithoutHash)) {
        return true;
    }
    // If the regular release fails, the client drops its context all the same.
    if (!releaseCurrentContext()) abandonCurrentContext();
    return false;
}

}  // namespace

// Goes through the context's own method, so that its renderer takes part. Having nothing to
// release counts as success.
bool releaseCurrentContext() {
    GlxClientContext& current = __glXGetCurrentMasterContext();
    if (current.currentDisplay) {
        return current.makeCurrentMethod(current.currentDisplay, None, None, nullptr);
    }
    // There is none, or another thread has closed its display.
    if (!isDummy(current)) abandonCurrentContext();
    return true;
}

void becomeCurrent(GlxClientContext& context, const Binding& binding) {
    recordBinding(context, binding);
    context.ownerThread = thr_self();
    watchCallingThread();
    replaceCurrentContext(context);
}

void abandonCurrentContext() { replaceCurrentContext(dummyContext); }

Bool __glXMakeContextCurrent(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext ctx) {
    const ContextChange change;
    const GlxClientContext& current = __glXGetCurrentMasterContext();
    if (!ctx) {
        return draw == None && checkOwnHashSlot(placesFor(current).slotConflict) &&
               releaseCurrentContext();
    }

    GlxClientContext* context = contextOf(ctx);
    // The order matters: contextOf yields null for a freed context, so the later checks see only
    // live records, and mayTake comes last because its failure can cost the thread its current
    // context.
    if (!context || !isUsable(*context) || !mayTake(*context)) return False;
    // A renderer can take over only from a context of its own kind, on its own display.
    const bool sameRenderer =
        current.isDirect == context->isDirect && current.currentDisplay == dpy;
    if (!sameRenderer && !releaseCurrentContext()) return False;
    return context->makeCurrentMethod(dpy, draw, read, context);
}

}  // namespace qor
