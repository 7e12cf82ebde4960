#include "core/relay_connection.h"

#include "indirect/client_info.h"
#include "wire/xlib_internals.h"

namespace qor::core {
namespace {

/// The error handler is the application's, and serves the whole process. These hooks belong to one
/// display, and come before it.
void dropErrors(Display* display) {
    for (int code = BadRequest; code <= LastExtensionError; ++code) {
        XESetWireToError(display, code, [](Display*, XErrorEvent*, xError*) { return False; });
    }
}

}  // namespace

std::unique_ptr<RelayConnection> RelayConnection::open(const char* serverName) {
    Display* display = XOpenDisplay(serverName);
    if (!display) return nullptr;
    dropErrors(display);

    int opcode = 0;
    int unused = 0;
    const bool hasGlx = XQueryExtension(display, "GLX", &opcode, &unused, &unused);
    auto connection =
        std::make_unique<RelayConnection>(Connection{display, static_cast<uint8_t>(opcode)});
    if (!hasGlx) return nullptr;
    __glXClientInfo(*connection, kHeadlessServer.isQor);
    return connection;
}

}  // namespace qor::core
