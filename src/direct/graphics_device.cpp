/*
 * Finds the device node behind a screen's root window and reads its identifier. A grab through the
 * direct access library supplies an open descriptor and a path; without a grab, a window property
 * supplies a path that is opened here just long enough to be queried. Both routes end in
 * describeDevice(), which rejects an unfit identifier and copies both strings, so the result
 * depends on neither the grab nor the property's buffer.
 */
#include "direct/graphics_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "wire/window_property.h"

namespace qor {
namespace {

constexpr long kMaxPropertyWords = 8192;

std::optional<GraphicsDevice> describeDevice(int descriptor, const char* path) {
    const std::optional<DeviceIdentifier> identifier = queryDeviceIdentifier(descriptor);
    if (!identifier || !isFitForFileName(*identifier)) return std::nullopt;

    GraphicsDevice device{HeapPtr<char>(strdup(identifier->data())), HeapPtr<char>(strdup(path))};
    if (!device.identifier || !device.path) return std::nullopt;
    return device;
}

/// Any X client may have chosen `path`, and merely opening a file can block or have effects.
int openCharacterDevice(const char* path) {
    struct stat file {};
    if (stat(path, &file) != 0 || !S_ISCHR(file.st_mode)) return -1;
    // O_NONBLOCK keeps the open from waiting for the device, and O_NOCTTY keeps a terminal from
    // becoming the process's controlling one.
    return open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

std::optional<GraphicsDevice> identifyByProperty(Display* display, Window root) {
    const auto property = readWindowProperty(display, root, "DXQ_DEVICE_NAME", kMaxPropertyWords);
    if (!property) return std::nullopt;
    const auto* path = reinterpret_cast<const char*>(property->data.get());
    const int descriptor = openCharacterDevice(path);
    if (descriptor < 0) return std::nullopt;
    std::optional<GraphicsDevice> device = describeDevice(descriptor, path);
    close(descriptor);
    return device;
}

}  // namespace

bool isFitForFileName(const DeviceIdentifier& identifier) {
    // The length is bounded by the array, as an identifier may fill it without a terminator. 115
    // characters pass and 116 do not; an empty identifier passes too.
    const std::string_view text(identifier.data(), strnlen(identifier.data(), identifier.size()));
    return text.size() <= kMaxDeviceIdentifierLength && text.find('/') == std::string_view::npos;
}

std::optional<GraphicsDevice> identifyDevice(const GlxDisplayPrivate& display, int screen) {
    const Window root = display.panoramiXPresent ? display.screenDrawables[screen]
                                                 : RootWindow(display.display, screen);
    PxaGrab* grab = cglxPxaGrabDrawable(display.display, root);
    if (!grab) return identifyByProperty(display.display, root);

    std::optional<GraphicsDevice> device =
        describeDevice(pxa_draw_devfd(grab), pxa_draw_devname(grab));
    // The descriptor and the name come from the grab, so it is released only after
    // describeDevice() has used both, and also when that yielded nothing.
    cglxPxaUnGrabDrawable(grab, root);
    return device;
}

}  // namespace qor
