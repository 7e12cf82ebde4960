// Switches that hold for the whole process.
#pragma once

#include <atomic>

namespace qor {

/// QOR_OGL_SHOW_LIBS was set at the latest display set-up: notices are printed.
inline constinit std::atomic<bool> xiPrintMessage = false;

/// Multi-screen rendering was switched off.
inline constinit std::atomic<bool> __glXineramaDisabled = false;

/// A single-threaded program records on displays of at least this many screens. With 0 it always
/// does, even on a single-buffered configuration.
inline constinit std::atomic<int> xiMinScnForMTMode = 4;

/// The configuration-notify handler may switch render modes now. Xlib runs that handler whenever it
/// reads from the server, so calls that must not be interrupted by a switch clear this.
inline constinit std::atomic<bool> xiRenderModeSwitch = false;

/// A configuration-notify event has arrived, so the server is known to send them.
inline constinit std::atomic<bool> xEventInterceptable = false;

}  // namespace qor
