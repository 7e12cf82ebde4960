#pragma once

// The books of the library's heap: what it has allocated itself, on any thread, and the visual
// lists and grabs that it has been given. Only what it allocates itself can be made to fail.
// They also count the locks that the library takes.

#include <cstddef>
#include <ostream>

namespace qor::test::heap {

struct Usage {
    size_t blocks = 0;
    size_t bytes = 0;

    bool operator==(const Usage&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Usage& usage);

/// What has not been freed yet.
Usage held();

/// How often the library has asked for memory.
size_t requestCount();

/// How often the library has taken one of its mutexes on the calling thread.
size_t lockCount();

enum class Shortage {
    Brief,   ///< One request fails.
    Lasting  ///< So do all that follow it, until endShortage().
};

/// Lets `count` more requests succeed, and the next one fail.
void failAfter(size_t count, Shortage shortage);

/// Whether a request has failed since the last call. If so, no further one will.
bool endShortage();

/// Calls off a shortage that has not begun.
void cancelShortage();

}  // namespace qor::test::heap
