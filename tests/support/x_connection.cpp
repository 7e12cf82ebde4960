/*
 * Opens the display that a test works on and creates mapped windows on it, waiting for the server
 * before a window is handed out.
 */
#include "support/x_connection.h"

#include <stdexcept>

namespace qor::test {

XOwned<Display> openDisplay(const std::string& name) {
    XOwned<Display> display(XOpenDisplay(name.c_str()));
    if (!display) throw std::runtime_error("cannot open display " + name);
    return display;
}

Window createWindow(Display* display, const Rect& place, const XVisualInfo* visual) {
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    // A window can't inherit the colormap of a parent with another visual; the server would answer
    // BadMatch. Without a visual the field stays 0, which is CopyFromParent.
    if (visual) attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    const Window window = XCreateWindow(display, root, place.x, place.y, place.width, place.height,
                                        0, visual ? visual->depth : int{CopyFromParent},
                                        InputOutput, visual ? visual->visual : nullptr,
                                        CWBackPixel | CWBorderPixel | CWColormap, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

}  // namespace qor::test
