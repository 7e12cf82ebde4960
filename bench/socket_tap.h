// Xlib gives all its output to one function of XCB, xcb_writev, which writes it to the socket. This
// program defines that function itself, and so stands between the two without the library's help.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qor::bench {

/// Runs `work`, which must wait for no reply, with Xlib's output dropped instead of written, and
/// returns the number of bytes dropped. Afterwards the server gets one NoOperation for each request
/// that it missed, which puts the connection back in step.
std::size_t withoutSocket(Display* display, const std::function<void()>& work);

struct EncodedRequests {
    std::vector<char> bytes;
    uint64_t count = 0;
};

/// Runs `work`, and returns a copy of all that it sent.
EncodedRequests captureRequests(Display* display, const std::function<void()>& work);

/// Runs `work` with each write of Xlib's output `delay` late, as to a display that far away: each
/// wait for a reply takes that much longer.
void withLatency(Display* display, std::chrono::microseconds delay,
                 const std::function<void()>& work);

/// Writes `requests` to the socket in one piece.
void sendRequests(Display* display, const EncodedRequests& requests);

}  // namespace qor::bench
