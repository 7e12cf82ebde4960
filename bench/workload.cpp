/*
 * Runs a workload in a forked child that trades small messages with the benchmark over a socket
 * pair. takeSample sends a request, which wakes the child in wantsSample; the child times its
 * work, and its next wantsSample sends the result back. A broken line makes both calls report that
 * there is nothing more.
 */
#include "bench/workload.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace qor::bench {
namespace {

// An empty struct has size 1 in C++, so a request is one byte long and differs from the 0 that
// recv returns on a closed line.
struct SampleRequest {};

template <typename Message>
bool sendMessage(int socket, const Message& message) {
    return send(socket, &message, sizeof message, MSG_NOSIGNAL) == sizeof message;
}

template <typename Message>
std::optional<Message> receiveMessage(int socket) {
    Message message{};
    if (recv(socket, &message, sizeof message, 0) != sizeof message) return std::nullopt;
    return message;
}

std::pair<FileDescriptor, FileDescriptor> makeSocketPair() {
    int ends[] = {-1, -1};
    // SOCK_SEQPACKET keeps message boundaries, so one recv takes one whole message.
    socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends);
    return {FileDescriptor(ends[0], "socketpair"), FileDescriptor(ends[1], "socketpair")};
}

int runWorkload(const Workload& workload, int socket) {
    try {
        Sampler sampler(socket);
        workload(sampler);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench: %s\n", error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace

bool Sampler::wantsSample() {
    if (sample_ && !sendMessage(socket_, *sample_)) return false;
    return receiveMessage<SampleRequest>(socket_).has_value();
}

WorkloadProcess::WorkloadProcess(const Workload& workload)
    : WorkloadProcess(workload, makeSocketPair()) {}

WorkloadProcess::WorkloadProcess(const Workload& workload, SocketPair ends)
    : socket_(std::move(ends.first)) {
    std::fflush(nullptr);
    child_ = fork();
    if (child_ < 0) throwSystemError("fork");
    if (child_ == 0) {
        socket_.close();
        // _exit skips the exit handlers and static destructors that the child inherited from its
        // parent.
        _exit(runWorkload(workload, ends.second.get()));
    }
}

WorkloadProcess::~WorkloadProcess() {
    // Closing would not do: a younger child has inherited this end.
    shutdown(socket_.get(), SHUT_RDWR);
    waitpid(child_, nullptr, 0);
}

std::optional<Sample> WorkloadProcess::takeSample() {
    if (!sendMessage(socket_.get(), SampleRequest{})) return std::nullopt;
    return receiveMessage<Sample>(socket_.get());
}

}  // namespace qor::bench
