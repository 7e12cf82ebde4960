/*
 * Writes vertex commands into a ring of 16,384 slots, which a sample of a million calls goes round
 * 61 times; the position is a plain global, meant for one thread.
 */
#include "bench/store_vertex.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qor::bench {
namespace {

constexpr uint16_t kVertex3fOpcode = 70;
constexpr std::size_t kBufferSize = 256 * std::size_t{1024};

struct VertexCommand {
    // Counts the whole command, including this header of 4 bytes.
    uint16_t length;
    uint16_t opcode;
    float x, y, z;
};
static_assert(sizeof(VertexCommand) == 16);

VertexCommand buffer[kBufferSize / sizeof(VertexCommand)];
VertexCommand* next = buffer;

}  // namespace

[[gnu::aligned(64)]] void storeVertex(float x, float y, float z) {
    *next = {sizeof(VertexCommand), kVertex3fOpcode, x, y, z};
    // Wraps right after the last slot is filled, so `next` points into the buffer on entry.
    if (++next == std::end(buffer)) [[unlikely]] {
        asm volatile("");  // A branch is faster here than a conditional move.
        next = buffer;
    }
}

}  // namespace qor::bench
