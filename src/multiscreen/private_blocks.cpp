#include "multiscreen/private_blocks.h"

#include <algorithm>

#include "base/heap.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

/// Its values follow it in the same allocation.
struct PrivateBlock {
    PrivateBlock* next;  ///< The block that it outgrew.
    std::size_t capacity;
};

namespace {

constexpr std::size_t kValueSize = 4;

template <typename Value>
struct ResultBuffer {
    GLsizei size;
    Value* values;
};

/// Each block is at least twice the last, so all of them together stay below twice the newest.
bool reserve(PrivateBlock*& newest, std::size_t size) {
    if (newest && newest->capacity >= size) return true;
    const std::size_t capacity = newest ? std::max(size, 2 * newest->capacity) : size;
    HeapPtr<std::byte[]> bytes = allocateBytes(sizeof(PrivateBlock) + capacity * kValueSize);
    if (!bytes) return false;
    newest = new (bytes.release()) PrivateBlock{newest, capacity};
    return true;
}

template <typename Value>
ResultBuffer<Value> bufferFor(GlxClientContext& screen, ResultBuffer<Value> application) {
    static_assert(sizeof(Value) == kValueSize);
    if (isPrimary(screen)) return application;
    if (application.size < 0) return {application.size, nullptr};
    // With a buffer that has no room, the screen still follows the primary out of GL_RENDER mode.
    if (!reserve(screen.privateFeedbackBuffer, application.size)) return {0, application.values};
    return {application.size, reinterpret_cast<Value*>(screen.privateFeedbackBuffer + 1)};
}

}  // namespace

void giveFeedbackBuffer(GlxClientContext& screen, GLsizei size, GLenum type, GLfloat* buffer) {
    const auto given = bufferFor<GLfloat>(screen, {size, buffer});
    callSlot<&ProcTable::FeedbackBuffer>(screen, given.size, type, given.values);
}

void giveSelectBuffer(GlxClientContext& screen, GLsizei size, GLuint* buffer) {
    const auto given = bufferFor<GLuint>(screen, {size, buffer});
    callSlot<&ProcTable::SelectBuffer>(screen, given.size, given.values);
}

void freePrivateBlocks(PrivateBlock* newest) {
    for (PrivateBlock& block : LinkedList(newest)) std::free(&block);
}

}  // namespace qor
