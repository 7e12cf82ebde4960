// What the kernel says a thread of this process is doing.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace qor::test {

/// Whether `thread` sleeps, in a wait of any kind.
inline bool isAsleep(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string status;
    std::getline(file, status);
    return status.find(") S ") != std::string::npos;
}

/// Whether `thread` sleeps in a futex wait on `word`. While a thread is in a system call, the
/// kernel gives its number and arguments; otherwise it says "running".
inline bool isAsleepOn(pid_t thread, const void* word) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    std::string address;
    file >> number >> address;
    return number == SYS_futex && !address.empty() &&
           std::stoull(address, nullptr, 16) == reinterpret_cast<uintptr_t>(word) &&
           isAsleep(thread);
}

/// Starts `action` on a thread of its own, and returns the thread once it sleeps in `action`,
/// which must come to a wait.
inline std::jthread startAndWaitUntilAsleep(std::function<void()> action) {
    std::atomic<pid_t> started = 0;
    std::jthread thread([&started, action = std::move(action)] {
        started = gettid();
        action();
    });
    while (started == 0 || !isAsleep(started)) std::this_thread::yield();
    return thread;
}

}  // namespace qor::test
