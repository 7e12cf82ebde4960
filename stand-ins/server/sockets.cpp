#include "server/sockets.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>

namespace qor::standin {
namespace {

constexpr int kFirstDisplayNumber = 1000;

FileDescriptor newSocket() { return {socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket"}; }

/// Calls bind or connect with the display's address.
bool attach(decltype(&connect) call, const FileDescriptor& socket, const std::string& displayName) {
    sockaddr_un address{.sun_family = AF_UNIX};
    const std::string name = '\0' + ("/tmp/.X11-unix/X" + displayName.substr(1));
    const size_t size =
        offsetof(sockaddr_un, sun_path) + name.copy(address.sun_path, sizeof address.sun_path);
    return call(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) == 0;
}

}  // namespace

Listener listenOnFreeDisplay() {
    for (int number = kFirstDisplayNumber;; ++number) {
        Listener listener{newSocket(), ":" + std::to_string(number)};
        if (attach(bind, listener.socket, listener.displayName) &&
            listen(listener.socket.get(), SOMAXCONN) == 0) {
            return listener;
        }
        if (errno != EADDRINUSE) throwSystemError("bind");
    }
}

FileDescriptor connectToDisplay(const std::string& displayName) {
    FileDescriptor socket = newSocket();
    if (!attach(connect, socket, displayName)) throwSystemError("connect");
    return socket;
}

}  // namespace qor::standin
