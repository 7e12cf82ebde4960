#include "launcher/indirect_probe.h"

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include "pxa/xcb_handles.h"
#include "server/protocol.h"

namespace qor::launcher {

using namespace standin;

bool refusesIndirectContexts(const char* displayName) {
    const XcbConnection connection(xcb_connect(displayName, nullptr));
    xcb_connection_t* server = connection.get();
    if (xcb_connection_has_error(server)) return false;
    xcb_extension_t extension{"GLX"};
    const xcb_query_extension_reply_t* offered = xcb_get_extension_data(server, &extension);
    if (!offered || !offered->present) return false;

    struct {
        uint32_t header, context, visual, screen, shareList, isDirect;
    } create{.context = xcb_generate_id(server), .visual = firstScreen(server).root_visual};
    // XCB uses the two entries before the one that it is given.
    iovec parts[] = {{}, {}, {&create, sizeof create}};
    const xcb_protocol_request_t kind{1, &extension, glx::kCreateContext, true};
    const unsigned sequence = xcb_send_request(server, XCB_REQUEST_CHECKED, &parts[2], &kind);

    // The value that such a server finds bad is isDirect.
    const XcbReply<xcb_generic_error_t> error(xcb_request_check(server, {sequence}));
    return error && error->error_code == XCB_VALUE && error->resource_id == create.isDirect;
}

}  // namespace qor::launcher
