// A thread that waits for events, as a program's event loop does, and so reads whatever comes on
// its display while it waits, errors among them.
#pragma once

#include "support/x_connection.h"

#include <thread>

#include "support/thread_state.h"

namespace qor::test {

/// Waits in XNextEvent on `display` from its construction, which returns once the thread waits,
/// until its destruction.
class EventWaiter {
public:
    explicit EventWaiter(Display* display)
        : display_(display),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
          thread_(startAndWaitUntilAsleep([this] {
              XEvent event;
              do XNextEvent(display_, &event);
              while (event.type != ClientMessage || event.xclient.window != window_);
          })) {}

    ~EventWaiter() {
        XEvent stop{.xclient = {.type = ClientMessage, .window = window_, .format = 32}};
        XSendEvent(display_, window_, False, NoEventMask, &stop);
        XFlush(display_);
        thread_.join();
        XDestroyWindow(display_, window_);
    }

    EventWaiter(const EventWaiter&) = delete;
    EventWaiter& operator=(const EventWaiter&) = delete;

private:
    Display* display_;
    Window window_;
    std::jthread thread_;
};

}  // namespace qor::test
