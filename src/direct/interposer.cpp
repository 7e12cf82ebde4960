#include "direct/interposer.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/symbol.h"
#include "context/process_settings.h"
#include "context/thread_hash.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

constexpr char kDefaultLibrary[] = "/opt/QORWdr3d/lib/sparcv9/libDR3D_interposer.so";

using SwapHook = void (*)(Display*, XID);
using SetPostHooks = decltype(GlxScreenRecord::setPostHooks);

enum class Notified { Never, Enabled, Disabled };

constinit std::atomic<Notified> oglInterposersNotified = Notified::Never;
constinit std::atomic<const char*> libDravel3DName = kDefaultLibrary;
constinit std::atomic<void*> libDravel3DInfo = nullptr;

/// The hooks count as installed while this one is set.
constinit std::atomic<SwapHook> preSwapBuffersFunc = nullptr;
constinit std::atomic<SwapHook> postSwapBuffersFunc = nullptr;

/// By hash slot. Another thread's context cannot be looked at without ThreadHashLock, but a core
/// module's function stays valid for ever.
constinit std::atomic<SetPostHooks> currentCores[kThreadHashSize] = {};

SetPostHooks findCurrentCore() {
    for (const SetPostHooks core : currentCores) {
        if (core) return core;
    }
    return nullptr;
}

bool loadLibrary(SetPostHooks setPostHooks) {
    const char* name = libDravel3DName;
    void* library = dlopen(name, RTLD_LAZY);
    if (!library) {
        std::fprintf(stderr, "dlopen %s failed! (%s)\n", name, dlerror());
        return false;
    }
    if (void* none = nullptr; !libDravel3DInfo.compare_exchange_strong(none, library)) {
        dlclose(library);  // Another thread was faster.
        return true;
    }

    // No other thread's swap may reach a hook before the library has initialised itself.
    if (const auto init = findFunction<void (*)()>(library, "init_interposer")) init();
    preSwapBuffersFunc = findFunction<SwapHook>(library, "pre_glXSwapBuffers");
    postSwapBuffersFunc = findFunction<SwapHook>(library, "post_glXSwapBuffers");
    setPostHooks(findFunction<PostHook>(library, "post_glFlush"),
                 findFunction<PostHook>(library, "post_glFinish"));
    return true;
}

/// The disable event may be read by a hook of the interposer itself, so the library is unloaded
/// only after the next swap, by this stand-in for its post-swap hook.
void __glXUnloadDR3DInterposerLibrary(Display*, XID) {
    if (oglInterposersNotified != Notified::Disabled) return;
    postSwapBuffersFunc = nullptr;
    void* library = libDravel3DInfo.exchange(nullptr);
    if (library && dlclose(library) != 0) {
        std::fprintf(stderr, "dlclose %s failed! (%s)\n", libDravel3DName.load(), dlerror());
    }
}

void __glXEnableDR3DInterposerFuncs() {
    const SetPostHooks core = findCurrentCore();
    if (core && !libDravel3DInfo && !loadLibrary(core)) return;
    oglInterposersNotified = Notified::Enabled;
}

void __glXDisableDR3DInterposerFuncs() {
    const SetPostHooks setPostHooks = findCurrentCore();
    if (setPostHooks && preSwapBuffersFunc.exchange(nullptr)) {
        setPostHooks(nullptr, nullptr);
        postSwapBuffersFunc = __glXUnloadDR3DInterposerLibrary;
    }
    oglInterposersNotified = Notified::Disabled;
}

// Returning False keeps the events out of the application's queue.

Bool __glXDR3DEnableNotifyFunc(Display*, XEvent*, xEvent*) {
    if (xiPrintMessage) std::fputs("Dravel3D enable notification event happened!\n", stderr);
    __glXEnableDR3DInterposerFuncs();
    return False;
}

Bool __glXDR3DDisableNotifyFunc(Display*, XEvent*, xEvent*) {
    if (xiPrintMessage) std::fputs("Dravel3D disable notification event happened!\n", stderr);
    __glXDisableDR3DInterposerFuncs();
    return False;
}

void runHook(SwapHook hook, Display* display, XID drawable) {
    if (!hook) return;
    const bool switchAllowed = xiRenderModeSwitch.exchange(false);
    hook(display, drawable);
    xiRenderModeSwitch = switchAllowed;
}

}  // namespace

void prepareInterposer(const GlxDisplayPrivate& display) {
    const char* chosen = secure_getenv("QOR_OGL_DRAVEL3D_LIB");
    libDravel3DName = chosen ? chosen : kDefaultLibrary;

    if (std::getenv("QOR_OGL_DRAVEL3D_EBL")) {
        __glXEnableDR3DInterposerFuncs();
        return;
    }
    XESetWireToEvent(display.display, display.firstEvent + kInterposerEnableEvent,
                     __glXDR3DEnableNotifyFunc);
    XESetWireToEvent(display.display, display.firstEvent + kInterposerDisableEvent,
                     __glXDR3DDisableNotifyFunc);
}

void noteCurrentCore(unsigned slot, const GlxScreenRecord* core) {
    currentCores[slot] = core ? core->setPostHooks : nullptr;
}

void catchUpInterposer() {
    const Notified state = oglInterposersNotified;
    if (state == Notified::Enabled && !libDravel3DInfo) __glXEnableDR3DInterposerFuncs();
    if (state == Notified::Disabled && preSwapBuffersFunc) __glXDisableDR3DInterposerFuncs();
}

InterposedSwap::InterposedSwap(Display* display, XID drawable)
    : display_(display), drawable_(drawable) {
    runHook(preSwapBuffersFunc, display_, drawable_);
}

InterposedSwap::~InterposedSwap() { runHook(postSwapBuffersFunc, display_, drawable_); }

}  // namespace qor
