#pragma once

#include <sys/types.h>

#include <string>

namespace qor {

struct HeadlessOptions {
    /// The size of the one screen, which is 24 bits deep.
    int width = 1024;
    int height = 768;
    bool listenOnTcp = false;
};

/// A private X server with no monitor that renders indirect GL contexts. Any number may run side by
/// side: each takes the first free display number.
///
/// The server also ends when the thread that constructed it does, so a crash leaves nothing behind.
class HeadlessServer {
public:
    /// Returns once the server accepts clients. Throws std::runtime_error, with what the server
    /// printed, if it does not start.
    explicit HeadlessServer(const HeadlessOptions& options = {});
    ~HeadlessServer();

    HeadlessServer(const HeadlessServer&) = delete;
    HeadlessServer& operator=(const HeadlessServer&) = delete;

    /// The name for XOpenDisplay, such as ":1".
    std::string displayName() const { return ":" + displayNumber_; }

    /// The same display over TCP, as another machine reaches it. Needs listenOnTcp.
    std::string loopbackDisplayName() const { return "127.0.0.1" + displayName(); }

private:
    void stop() const;

    pid_t process_;
    std::string displayNumber_;
};

}  // namespace qor
