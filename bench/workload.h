// One side of a comparison, and the process that it runs in.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "headless/file_descriptor.h"

namespace qor::bench {

struct Sample {
    double seconds;
    std::size_t units;  ///< The calls, frames or images that were done in that time.

    double nanosecondsPerUnit() const { return seconds * 1e9 / static_cast<double>(units); }
};

/// A workload's line to the benchmark:
///
///     ... set up ...
///     while (sampler.wantsSample()) sampler.time(kCalls, [] { ... });
class Sampler {
public:
    explicit Sampler(int socket) : socket_(socket) {}

    /// Delivers the latest sample, and sleeps until the next one is due or none is.
    bool wantsSample();

    /// Runs `work` twice and times the second run, which finds the caches and the threads warm.
    template <typename Work>
    void time(std::size_t units, const Work& work) {
        work();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        sample_ = Sample{elapsed.count(), units};
    }

private:
    int socket_;
    std::optional<Sample> sample_;
};

/// It throws when it is not doing what its row says.
using Workload = std::function<void(Sampler&)>;

inline void require(bool holds, const char* complaint) {
    if (!holds) throw std::runtime_error(complaint);
}

/// Runs a workload in a child process. Multi-threaded mode and the library's settings hold for a
/// whole process and for good, so only thus can any two workloads take turns.
class WorkloadProcess {
public:
    /// The calling process must have no other thread.
    explicit WorkloadProcess(const Workload& workload);
    ~WorkloadProcess();

    WorkloadProcess(const WorkloadProcess&) = delete;
    WorkloadProcess& operator=(const WorkloadProcess&) = delete;

    /// Empty when the workload has failed, and said why on standard error.
    std::optional<Sample> takeSample();

private:
    using SocketPair = std::pair<FileDescriptor, FileDescriptor>;
    WorkloadProcess(const Workload& workload, SocketPair ends);

    FileDescriptor socket_;
    pid_t child_;
};

}  // namespace qor::bench
