#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace qor {

/// Reports that the system call named `call` has just failed.
[[noreturn]] inline void throwSystemError(const char* call) {
    throw std::system_error(errno, std::generic_category(), call);
}

/// Owns an open file descriptor.
class FileDescriptor {
public:
    /// Takes the result of the system call named `call`; throws std::system_error if that failed.
    FileDescriptor(int descriptor, const char* call) : descriptor_(descriptor) {
        if (descriptor < 0) throwSystemError(call);
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~FileDescriptor() { close(); }

    int get() const { return descriptor_; }

    void close() {
        if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
    }

private:
    int descriptor_;
};

}  // namespace qor
