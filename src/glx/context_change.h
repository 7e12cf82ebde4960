#pragma once

#include "context/process_settings.h"
#include "context/thread_hash.h"

namespace qor {

/// The scope in which a context is created, bound or released. No other thread does the same
/// meanwhile, and no configuration notice switches render modes.
class [[nodiscard]] ContextChange {
public:
    ContextChange() { xiRenderModeSwitch = false; }
    ~ContextChange() { xiRenderModeSwitch = !isMultiThreaded(); }
    ContextChange(const ContextChange&) = delete;
    ContextChange& operator=(const ContextChange&) = delete;

private:
    ThreadHashLock lock_;
};

}  // namespace qor
