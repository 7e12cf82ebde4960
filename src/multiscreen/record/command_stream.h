// The two command buffers of a recording context, and how they change hands.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/heap.h"
#include "multiscreen/record/entry.h"
#include "threads/thread.h"

namespace qor {

/// How far the screens have come with what was recorded.
enum class SyncState {
    Pending,   ///< The workers may be busy, so nobody else may call a screen.
    Replayed,  ///< Every worker has replayed everything, and is idle.
    Finished,  ///< The same, and every screen has finished rendering it.
};

/// The application's thread, the recorder, fills one buffer while one worker per screen replays the
/// other. When all of them have arrived at the end of their buffer, the buffer-swap thread
/// exchanges the two and releases everybody. No thread holds two of the locks at once.
class CommandStream {
    static constexpr std::size_t kBufferSize = 32'760;
    /// The entry that reaches the mark is the last of its buffer.
    static constexpr std::size_t kMark = 32'500;

public:
    /// An entry may end this far behind the mark. One that is no longer always fits.
    static constexpr std::size_t kRoomBehindMark = kBufferSize - kMark;

    /// Before anything is recorded; until then the stream is idle. False when there is no memory.
    [[nodiscard]] bool allocateBuffers();
    /// Makes a worker a party to every exchange. `workerBit` is one of the low 31 bits.
    void addWorker(uint32_t workerBit) { workerMask_ |= workerBit; }

    // The recorder's side.

    /// Where the next entry goes; always below the mark.
    std::byte* cursor() const { return cursor_; }
    std::size_t roomBelowMark() const { return mark_ - cursor_; }

    /// The record step. Completes `entry`, which is the cursor() and has its arguments in place.
    void commit(std::byte* entry, Opcode opcode, std::size_t length) {
        claimLineAhead(entry);
        cursor_ = seal(entry, opcode, length);
        if (cursor_ >= mark_) [[unlikely]]
            handOver();
    }

    /// Records an entry of `fields`, packed by the rule.
    template <typename... Fields>
    void append(Opcode opcode, const Fields&... fields) {
        using Layout = EntryLayout<Fields...>;
        static_assert(Layout::kLength <= kRoomBehindMark);
        std::byte* entry = cursor_;
        Layout::write(entry, fields...);
        commit(entry, opcode, Layout::kLength);
    }

    /// Gives the workers what was recorded and continues in the other buffer, as soon as they have
    /// finished with that one.
    void handOver();

    /// Returns when every worker has replayed every entry. `reached` is what that amounts to.
    void roundTrip(SyncState reached = SyncState::Replayed);

    /// A round trip, unless the workers are idle anyway. From then until the next entry the
    /// recorder may call the screens itself.
    void sync() {
        if (syncState() == SyncState::Pending) roundTrip();
    }

    SyncState syncState() const {
        return cursor_ == recordBuffer_.get() ? syncState_ : SyncState::Pending;
    }

    /// The screens were called directly, with the workers idle, and may have more to finish.
    void markUnfinished() { syncState_ = SyncState::Replayed; }

    /// Hands over the last buffer, which ends in Exit. Afterwards the stream is idle for good.
    void close();

    // A worker's side.

    /// Waits for the next buffer, which is the worker's to read until it asks again.
    Bytes nextBuffer(uint32_t workerBit);

    /// Returns when every worker has called it.
    void awaitOtherWorkers(uint32_t workerBit);

    /// Called after a buffer that ends in Sync. Only a round trip records that entry, so the
    /// recorder is waiting for this very report.
    void reportDone(uint32_t workerBit);

    // The buffer-swap thread's side.

    /// Waits for everybody, exchanges the buffers and releases them. False after the last time.
    bool exchangeBuffers();

private:
    static constexpr uint32_t kRecorderBit = 0x8000'0000;
    static constexpr std::size_t kCacheLine = 64;

    /// A set of threads, one bit each, that others wait on.
    struct alignas(kCacheLine) Rendezvous {
        mutex_t lock;
        cond_t changed;
        uint32_t mask;
    };

    /// Every worker still has this buffer in its cache, and a store that must first take the line
    /// away from them costs several times the rest of the record step. A prefetch cannot fault, so
    /// it may run past the buffer's end.
    static void claimLineAhead(const std::byte* entry) {
        asm("prefetchw %c1(%0)" : : "r"(entry), "i"(16 * kCacheLine));
    }

    static std::byte* seal(std::byte* entry, Opcode opcode, std::size_t length) {
        store(entry, XiCommand{opcode, static_cast<uint16_t>(length)});
        return entry + length;
    }

    void handOverEndingIn(Opcode opcode);
    void arriveAndAwaitRelease(uint32_t bit);

    // Written for every entry, so no other thread comes near this line between two exchanges.
    alignas(kCacheLine) std::byte* cursor_ = nullptr;
    std::byte* mark_ = nullptr;
    SyncState syncState_ = SyncState::Finished;  ///< While the buffer is empty.

    // Written only while everybody else waits.
    alignas(kCacheLine) HeapPtr<std::byte[]> recordBuffer_;
    HeapPtr<std::byte[]> replayBuffer_;
    std::size_t replayLength_ = 0;
    uint32_t workerMask_ = 0;
    bool closing_ = false;

    // An exchange ends one round of both conditions. It takes no lock, because every cache line
    // that changes hands costs as much as dozens of entries.
    /// The threads that have finished with their buffer.
    alignas(kCacheLine) std::atomic<uint32_t> arrived_ = 0;
    alignas(kCacheLine) cond_t allArrived_{};
    uint32_t exchangeCount_ = 0;
    alignas(kCacheLine) cond_t released_{};

    Rendezvous atBarrier_{};  ///< They wait for the other workers.
    Rendezvous done_{};       ///< They have replayed the Sync of this round trip.
};

}  // namespace qor
