#pragma once

// The stand-ins ask their own questions through XCB, not Xlib: its errors come back with the
// request, and never reach the error handler of the application whose process they share.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace qor::standin {

struct XcbRelease {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    void operator()(void* reply) const { std::free(reply); }
};

using XcbConnection = std::unique_ptr<xcb_connection_t, XcbRelease>;

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbRelease>;

inline const xcb_screen_t& firstScreen(xcb_connection_t* server) {
    return *xcb_setup_roots_iterator(xcb_get_setup(server)).data;
}

}  // namespace qor::standin
