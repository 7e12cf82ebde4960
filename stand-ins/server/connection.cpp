#include "server/connection.h"

#include <sys/socket.h>

namespace qor::standin {
namespace {

constexpr size_t kReadSize = size_t{64} * 1024;

/// A client that is this far ahead of the real server is made to wait.
constexpr size_t kBacklogLimit = size_t{512} * 1024;

bool isTemporary(ssize_t result) { return result < 0 && (errno == EAGAIN || errno == EINTR); }

/// Returns false at the end of the stream.
bool readInto(Relay& relay, auto receive, const FileDescriptor& socket) {
    uint8_t buffer[kReadSize];
    const ssize_t count = recv(socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (count <= 0) return isTemporary(count);
    (relay.*receive)(std::span(buffer, count));
    return true;
}

/// What a peer that has left can no longer take is dropped.
void writeFrom(WireBytes& queue, const FileDescriptor& socket) {
    if (queue.empty()) return;
    const ssize_t count =
        send(socket.get(), queue.data(), queue.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (!isTemporary(count)) queue.dropFront(count < 0 ? queue.size() : count);
}

bool takesRequests(const Connection& connection) {
    return !connection.clientHasLeft && connection.relay.toServer.size() < kBacklogLimit;
}

pollfd interest(const FileDescriptor& socket, bool reads, bool writes) {
    const auto events = static_cast<short>((reads ? POLLIN : 0) | (writes ? POLLOUT : 0));
    // Even with no events asked for, poll would keep reporting a hang-up.
    return {.fd = events ? socket.get() : -1, .events = events};
}

}  // namespace

std::array<pollfd, 2> Connection::interests() const {
    return {interest(client, takesRequests(*this), !relay.toClient.empty()),
            interest(server, true, !relay.toServer.empty())};
}

bool Connection::transfer() {
    if (takesRequests(*this)) clientHasLeft = !readInto(relay, &Relay::receiveFromClient, client);
    writeFrom(relay.toServer, server);
    const bool serverIsThere = readInto(relay, &Relay::receiveFromServer, server);
    writeFrom(relay.toClient, client);
    return serverIsThere && !(clientHasLeft && relay.toServer.empty());
}

}  // namespace qor::standin
