/*
 * Diverts Xlib's output while a piece of work runs. The xcb_writev defined here hands each write
 * to the tap if one is set, and otherwise to XCB's own function. runTapped() sets the tap for the
 * length of the work, and its callers differ in the receiver, which drops, copies or delays. There
 * is one tap for the whole process, so such runs must not be nested, and other connections' output
 * would pass it too.
 */
#include "bench/socket_tap.h"

#include <dlfcn.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <span>
#include <thread>

#include "bench/workload.h"
#include "wire/xlib_internals.h"

namespace qor::bench {
namespace {

using Pieces = std::span<iovec>;

/// While set, it takes Xlib's output in place of XCB.
std::function<int(xcb_connection_t*, Pieces, uint64_t requests)> tap;

int writeToSocket(xcb_connection_t* connection, Pieces pieces, uint64_t requests) {
    // A plain call to xcb_writev would end in this program's definition again; RTLD_NEXT finds the
    // library's behind it.
    static const auto xcbWritev =
        reinterpret_cast<decltype(&xcb_writev)>(dlsym(RTLD_NEXT, "xcb_writev"));
    return xcbWritev(connection, pieces.data(), static_cast<int>(pieces.size()), requests);
}

void runTapped(Display* display, const std::function<void()>& work, decltype(tap) receiver) {
    // Sends what was buffered before, so that the tap does not see it.
    XSync(display, False);
    tap = std::move(receiver);
    work();
    // The rest of the output has to leave while the tap is still set.
    XFlush(display);
    tap = nullptr;
}

}  // namespace

std::size_t withoutSocket(Display* display, const std::function<void()>& work) {
    xcb_connection_t* connection = nullptr;
    std::size_t bytes = 0;
    uint64_t missed = 0;
    runTapped(display, work, [&](xcb_connection_t* to, Pieces pieces, uint64_t requests) {
        connection = to;
        for (const iovec& piece : pieces) bytes += piece.iov_len;
        missed += requests;
        // Tells Xlib that the write succeeded, so that it carries on.
        return 1;
    });
    require(connection != nullptr, "Xlib's output did not pass the tap");

    std::vector<xReq> standIns(missed, xReq{.reqType = X_NoOperation, .length = 1});
    iovec piece{standIns.data(), standIns.size() * sizeof(xReq)};
    writeToSocket(connection, {&piece, 1}, missed);
    XSync(display, False);
    return bytes;
}

EncodedRequests captureRequests(Display* display, const std::function<void()>& work) {
    EncodedRequests captured;
    runTapped(display, work, [&](xcb_connection_t* connection, Pieces pieces, uint64_t requests) {
        for (const iovec& piece : pieces) {
            const auto* first = static_cast<const char*>(piece.iov_base);
            // Copied ahead of the write, which may change the pieces.
            captured.bytes.insert(captured.bytes.end(), first, first + piece.iov_len);
        }
        captured.count += requests;
        return writeToSocket(connection, pieces, requests);
    });
    return captured;
}

void withLatency(Display* display, std::chrono::microseconds delay,
                 const std::function<void()>& work) {
    runTapped(display, work,
              [delay](xcb_connection_t* connection, Pieces pieces, uint64_t requests) {
                  std::this_thread::sleep_for(delay);
                  return writeToSocket(connection, pieces, requests);
              });
}

void sendRequests(Display* display, const EncodedRequests& requests) {
    LockDisplay(display);
    // Goes up first, because _XSend derives from it the number of requests that it reports to XCB.
    display->request += requests.count;
    _XSend(display, requests.bytes.data(), static_cast<long>(requests.bytes.size()));
    UnlockDisplay(display);
}

}  // namespace qor::bench

// Exported, so that Xlib's calls bind to this definition ahead of the library's.
[[gnu::visibility("default")]] int xcb_writev(xcb_connection_t* c, iovec* vector, int count,
                                              uint64_t requests) {
    using namespace qor::bench;
    const Pieces pieces(vector, count);
    return tap ? tap(c, pieces, requests) : writeToSocket(c, pieces, requests);
}
