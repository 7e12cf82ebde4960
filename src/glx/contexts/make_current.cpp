#include "glx/contexts/make_current.h"

#include <optional>

#include "context/current_context.h"
#include "direct/interposer.h"
#include "glx/back_ends.h"
#include "glx/contexts/context_change.h"
#include "glx/contexts/context_record.h"
#include "glx/handles.h"
#include "glx/threads/thread_checks.h"
#include "glx/threads/threads.h"
#include "wire/display_and_hash_lock.h"

namespace qor {
namespace {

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
    if (isDummy(successor)) noteNothingCurrent();
    if (isDummy(previous) || &previous == &successor) return;

    for (GlxClientContext& screen : screensOf(previous)) recordBinding(screen, {});
    previous.renderBuffer.writePointer = previous.renderBuffer.start;
    // Another thread's make-current or creation may lean on it, and then its claim frees it.
    if (isDestroyed(previous) && !isCurrentAnywhere(previous)) freeDestroyedContext(previous);
}

/// The program's pointers forget the current context, which stays bound where it is.
void dropCurrentContext() {
    clearCurrentContext();
    noteCurrentCore(callersHashSlot(), nullptr);
    noteNothingCurrent();
}

/// A thread that reaches for another thread's context loses the one that it has. Without the
/// thread hash that is the very context it reached for. A direct one then stays bound in the core
/// module, since the thread that made it current may still be drawing with it. An indirect one is
/// released all the same: until then the server would refuse to bind it anew.
bool mayTake(const GlxClientContext& context) {
    const DiagnosticPlaces& places = placesFor(context);
    if (!checkOwnHashSlot(places.slotConflict)) return false;
    if (checkNotCurrentElsewhere(
            context, isMultiThreaded() ? places.inOtherThread : places.inOtherThreadWithoutHash)) {
        return true;
    }
    if (!isMultiThreaded() && context.isDirect) {
        dropCurrentContext();
    } else if (!releaseCurrentContext()) {
        abandonCurrentContext();
    }
    return false;
}

/// Whether the renderer of `context` takes over from `current`, which it then releases only once
/// `context` is bound. A core module does so from any direct context whose display is open, the
/// server only from an indirect one of its own display.
bool takesOver(const GlxClientContext& context, const GlxClientContext& current,
               const Display* dpy) {
    if (current.isDirect != context.isDirect) return false;
    return context.isDirect ? current.currentDisplay != nullptr : current.currentDisplay == dpy;
}

/// Makes way for `context` on `dpy`, which the calling thread has claimed: a current context that
/// its renderer cannot take over from is released first. False if that fails, or if another thread
/// destroyed `context` or closed its display while the release waited aside.
bool makeWayFor(const GlxClientContext& context, const Display* dpy) {
    const GlxClientContext& current = __glXGetCurrentMasterContext();
    if (takesOver(context, current, dpy)) return true;
    {
        // An indirect context is bound with requests of this same scope.
        std::optional<KeepDisplay> keep;
        if (!context.isDirect) keep.emplace();
        if (releaseCurrentContext()) return isUsable(context);
    }

    // What the server thinks of the old context is no concern of a core module's.
    if (current.isDirect || !context.isDirect) return false;
    abandonCurrentContext();
    return isUsable(context);
}

/// Null without a current context, and when the calling thread's slot holds another thread's.
Display* callersDisplay() {
    const ThreadHashLock lock;
    return isOwnHashSlot() ? __glXGetCurrentDisplay() : nullptr;
}

/// The context of a make-current, looked up once and claimed until the call returns. The call lets
/// go of its locks between its steps as well as inside them, and meanwhile another thread must
/// neither free the context nor, once the calling thread may take it, make it current. The claims
/// end under a ThreadHashLock of their own, after every scope of the call. A context that another
/// thread destroyed meanwhile is freed then, unless it has become current.
class [[nodiscard]] HeldContext {
public:
    explicit HeldContext(GLXContext ctx) {
        const ThreadHashLock lock;
        GlxClientContext* context = contextOf(ctx);
        if (!context || !isUsable(*context)) return;
        leaning_.emplace(*context, ContextClaim::Leaning);
        context_ = context;
    }
    ~HeldContext() {
        if (!context_) return;
        const ThreadHashLock lock;
        binding_.reset();
        leaning_.reset();
    }
    HeldContext(const HeldContext&) = delete;
    HeldContext& operator=(const HeldContext&) = delete;

    /// Null for a context that is unknown, destroyed or unusable. The client refuses those by
    /// itself, before keepThreadsApart, which would otherwise claim the current context or switch
    /// modes for a make-current that never happens.
    GlxClientContext* get() const { return context_; }

    /// From now on it counts as current in the calling thread, which holds ThreadHashLock.
    void claimForBinding() {
        if (!binding_) binding_.emplace(*context_, ContextClaim::Binding);
    }

private:
    GlxClientContext* context_ = nullptr;
    std::optional<ContextClaim> leaning_;
    std::optional<ContextClaim> binding_;
};

/// One step of the change to the held context on `dpy`, in the scope of `scopeDisplay`: makes way
/// for it, then does what `andThen` does. The release and the binding may wait aside, so the
/// context is claimed for the binding before either.
template <typename Then>
bool changeStep(Display* scopeDisplay, HeldContext& held, const Display* dpy, Then andThen) {
    const ContextChange change(scopeDisplay);
    const GlxClientContext& context = *held.get();
    if (!isUsable(context) || !mayTake(context)) return false;
    held.claimForBinding();
    return makeWayFor(context, dpy) && andThen();
}

Bool bindContext(Display* dpy, GLXDrawable draw, GLXDrawable read, HeldContext& held,
                 Display* oldDisplay) {
    // A change of displays takes two steps, so that no thread locks two displays at once. A direct
    // context replaces another in the second step alone: a core module uses no connection, so the
    // old one is released without its display's lock.
    if (oldDisplay && oldDisplay != dpy &&
        !changeStep(oldDisplay, held, dpy, [] { return true; })) {
        return False;
    }
    return changeStep(dpy, held, dpy, [&] {
        return held.get()->makeCurrentMethod(dpy, draw, read, held.get()) != False;
    });
}

}  // namespace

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
    if (!ctx) {
        Display* oldDisplay = callersDisplay();
        const ContextChange change(oldDisplay);
        const SourcePlace place = placesFor(__glXGetCurrentMasterContext()).slotConflict;
        return draw == None && checkOwnHashSlot(place) && releaseCurrentContext();
    }
    // A context needs something to draw to. Some servers end when asked to bind one to no
    // drawable, so the request is not sent, and the current context stays as it is. As with the
    // other refusals of make-current, no X error is raised. A read drawable of None stands for the
    // draw drawable.
    if (draw == None) return False;
    HeldContext wanted(ctx);
    if (!wanted.get()) return False;

    const HolderClaim claim = keepThreadsApart(wanted.get());
    const Bool made = bindContext(dpy, draw, read, wanted, callersDisplay());
    if (!made) giveBackHolder(claim);
    return made;
}

}  // namespace qor
