/*
 * Lets the recorder, the workers and the buffer-swap thread trade the two buffers. Recorder and
 * workers each set their bit in arrived_, and the last to arrive wakes the swap thread, which
 * exchanges the pointers and releases them. Round trips and barriers meet separately, on masks
 * under their own locks.
 */
#include "multiscreen/record/command_stream.h"

#include <utility>

#include "threads/scoped_lock.h"

namespace qor {

bool CommandStream::allocateBuffers() {
    replayBuffer_ = allocateBytes(kBufferSize);
    if (replayBuffer_) recordBuffer_ = allocateBytes(kBufferSize);
    if (!recordBuffer_) return false;
    cursor_ = recordBuffer_.get();
    mark_ = cursor_ + kMark;
    return true;
}

void CommandStream::arriveAndAwaitRelease(uint32_t bit) {
    // The round is read before the bit is set. Otherwise the exchange could finish in between, and
    // the thread would wait for a release already past.
    const uint32_t round = cond_round(&released_);
    const uint32_t arrived = arrived_.fetch_or(bit, std::memory_order_acq_rel) | bit;
    // Until the recorder has arrived, it may still be adding workers.
    if ((arrived & kRecorderBit) && arrived == (workerMask_ | kRecorderBit)) {
        cond_signal(&allArrived_);
    }
    cond_await(&released_, round);
}

void CommandStream::handOver() {
    syncState_ = SyncState::Pending;
    arriveAndAwaitRelease(kRecorderBit);
    cursor_ = recordBuffer_.get();
    mark_ = cursor_ + kMark;
}

void CommandStream::handOverEndingIn(Opcode opcode) {
    // Sealed without commit(), which could itself hand over at the mark. The cursor is below the
    // mark, so these 8 bytes fit.
    cursor_ = seal(cursor_, opcode, EntryLayout<>::kLength);
    handOver();
}

void CommandStream::roundTrip(SyncState reached) {
    handOverEndingIn(Opcode::Sync);

    const ScopedLock lock(done_.lock);
    while (done_.mask != workerMask_) cond_wait(&done_.changed, &done_.lock);
    done_.mask = 0;
    syncState_ = reached;
}

void CommandStream::close() {
    closing_ = true;
    handOverEndingIn(Opcode::Exit);
    // The threads are gone. A context whose threads did not all start goes on living, and
    // nothing it does may wait for them.
    syncState_ = SyncState::Finished;
}

Bytes CommandStream::nextBuffer(uint32_t workerBit) {
    arriveAndAwaitRelease(workerBit);
    return {replayBuffer_.get(), replayLength_};
}

void CommandStream::awaitOtherWorkers(uint32_t workerBit) {
    const ScopedLock lock(atBarrier_.lock);
    atBarrier_.mask |= workerBit;
    if (atBarrier_.mask == workerMask_) {
        // The last worker clears every bit. A waiter watches only its own, so a fast worker
        // already back at the barrier cannot hold up a slower one.
        atBarrier_.mask = 0;
        cond_broadcast(&atBarrier_.changed);
    }
    while (atBarrier_.mask & workerBit) cond_wait(&atBarrier_.changed, &atBarrier_.lock);
}

void CommandStream::reportDone(uint32_t workerBit) {
    const ScopedLock lock(done_.lock);
    done_.mask |= workerBit;
    if (done_.mask == workerMask_) cond_signal(&done_.changed);
}

bool CommandStream::exchangeBuffers() {
    cond_await(&allArrived_, exchangeCount_++);
    // Must precede the release, or it could wipe out the bit of a thread arriving for the next
    // exchange.
    arrived_.store(0, std::memory_order_relaxed);

    replayLength_ = cursor_ - recordBuffer_.get();
    std::swap(recordBuffer_, replayBuffer_);
    const bool more = !closing_;
    cond_broadcast(&released_);
    return more;
}

}  // namespace qor
