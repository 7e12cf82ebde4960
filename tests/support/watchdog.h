// Ends a test process whose call hangs, since a thread that hangs can't be joined.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace qor::test {

/// The calls between its construction and done() may take `limit` together; after that the process
/// ends, with `what` on standard error.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, const char* what)
        : thread_([limit, what, finished = done_.get_future()] {
              if (finished.wait_for(limit) == std::future_status::ready) return;
              std::fprintf(stderr, "%s\n", what);
              std::_Exit(EXIT_FAILURE);
          }) {}
    ~Watchdog() { done(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void done() {
        if (finished_) return;
        finished_ = true;
        done_.set_value();
    }

private:
    std::promise<void> done_;
    bool finished_ = false;
    std::jthread thread_;
};

}  // namespace qor::test
