/*
 * Looks up a window property by name and fetches its start, waiting on the server twice: for the
 * atom, then for the value.
 */
#include "wire/window_property.h"

#include "context/server_wait.h"

namespace qor {

std::optional<WindowProperty> readWindowProperty(Display* display, Window window, const char* name,
                                                 long maxWords) {
    const Atom property =
        awaitServer([&] { return XInternAtom(display, name, /*only_if_exists=*/True); });
    if (property == None) return std::nullopt;

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long unread = 0;
    unsigned char* data = nullptr;
    const int status = awaitServer([&] {
        return XGetWindowProperty(display, window, property, 0, maxWords, /*delete=*/False,
                                  property, &type, &format, &count, &unread, &data);
    });
    if (status != Success) {
        return std::nullopt;
    }
    // The buffer gets its owner before the type is checked: Xlib allocates one even when the type
    // differs, and that return must release it too.
    WindowProperty found{format, count, HeapPtr<unsigned char>(data)};
    if (type != property || !data) return std::nullopt;
    return found;
}

}  // namespace qor
