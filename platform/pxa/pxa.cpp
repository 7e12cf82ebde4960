#include "pxa/pxa.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "pxa/stand_in_display.h"
#include "pxa/xcb_handles.h"

struct PxaGrab {
    qor::standin::StandInDisplay display;
    Drawable drawable;
    int device;
};

namespace {

using namespace qor::standin;

constexpr int kInterfaceVersion = 1;

/// Stands for the graphics device: a character device that everyone may open.
constexpr char kDevicePath[] = "/dev/zero";

/// A window that no longer exists touches nothing.
bool touchesColumn(xcb_connection_t* server, xcb_window_t window, const Column& column) {
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(server, xcb_get_geometry(server, window), nullptr));
    if (!geometry) return false;
    const XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        server, xcb_translate_coordinates(server, window, geometry->root, 0, 0), nullptr));
    return origin && origin->dst_x < column.x + column.width &&
           origin->dst_x + geometry->width > column.x && origin->dst_y < column.height &&
           origin->dst_y + geometry->height > 0;
}

}  // namespace

int pxa_init_version(int version) { return version == kInterfaceVersion; }

PxaGrab* XPxaGrabDrawable(Display* display, Drawable drawable) {
    const auto standIn = StandInDisplay::of(display);
    if (!standIn) return nullptr;

    void* memory = std::malloc(sizeof(PxaGrab));
    const int device = memory ? open(kDevicePath, O_RDWR | O_CLOEXEC) : -1;
    if (device < 0) {
        std::free(memory);
        return nullptr;
    }
    return new (memory) PxaGrab{*standIn, drawable, device};
}

void XPxaUnGrabDrawable(PxaGrab* grab, Drawable /*drawable*/) {
    if (!grab) return;
    close(grab->device);
    std::free(grab);
}

const char* pxa_draw_devname(PxaGrab* /*grab*/) { return kDevicePath; }

int pxa_draw_devfd(PxaGrab* grab) { return grab->device; }

int pxa_draw_empty(PxaGrab* grab) {
    // Asked only when a window moves or is bound, so a connection is not worth keeping.
    const XcbConnection server(xcb_connect(grab->display.realServerName, nullptr));
    // When in doubt the screen keeps rendering.
    if (xcb_connection_has_error(server.get())) return 0;
    return !touchesColumn(server.get(), realDrawable(grab->drawable),
                          grab->display.column(screenOfDrawable(grab->drawable)));
}
