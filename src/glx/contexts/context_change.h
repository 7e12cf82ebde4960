// Scopes in which nothing else may change what is current.
#pragma once

#include "context/process_settings.h"
#include "multiscreen/render_mode_switch.h"
#include "wire/display_and_hash_lock.h"

namespace qor {

/// No configuration notice switches render modes while it lives. Afterwards one may, in a
/// single-threaded program, even one that came meanwhile.
class [[nodiscard]] NoRenderModeSwitch {
public:
    NoRenderModeSwitch() { xiRenderModeSwitch = false; }
    ~NoRenderModeSwitch() {
        xiRenderModeSwitch = !isMultiThreaded();
        catchUpOnMoves();
    }
    NoRenderModeSwitch(const NoRenderModeSwitch&) = delete;
    NoRenderModeSwitch& operator=(const NoRenderModeSwitch&) = delete;
};

/// The scope in which a context is created, bound or released on `dpy`.
class [[nodiscard]] ContextChange {
public:
    explicit ContextChange(Display* dpy) : lock_(dpy) {}

private:
    DisplayAndHashLock lock_;
    NoRenderModeSwitch noSwitch_;
};

}  // namespace qor
