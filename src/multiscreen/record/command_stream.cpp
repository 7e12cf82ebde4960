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

void CommandStream::addWorker(uint32_t workerBit) {
    const ScopedLock lock(arrived_.lock);
    workerMask_ |= workerBit;
}

void CommandStream::arriveAndAwaitRelease(uint32_t bit) {
    {
        const ScopedLock lock(arrived_.lock);
        arrived_.mask |= bit;
        if (arrived_.mask == (workerMask_ | kRecorderBit)) cond_signal(&arrived_.changed);
    }
    const ScopedLock lock(released_.lock);
    while (released_.mask & bit) cond_wait(&released_.changed, &released_.lock);
    released_.mask |= bit;
}

void CommandStream::handOver() {
    syncState_ = SyncState::Pending;
    arriveAndAwaitRelease(kRecorderBit);
    cursor_ = recordBuffer_.get();
    mark_ = cursor_ + kMark;
}

void CommandStream::handOverEndingIn(Opcode opcode) {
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
}

Bytes CommandStream::nextBuffer(uint32_t workerBit) {
    arriveAndAwaitRelease(workerBit);
    return {replayBuffer_.get(), replayLength_};
}

void CommandStream::awaitOtherWorkers(uint32_t workerBit) {
    const ScopedLock lock(atBarrier_.lock);
    atBarrier_.mask |= workerBit;
    if (atBarrier_.mask == workerMask_) {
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
    {
        const ScopedLock lock(arrived_.lock);
        while (arrived_.mask != (workerMask_ | kRecorderBit)) {
            cond_wait(&arrived_.changed, &arrived_.lock);
        }
        arrived_.mask = 0;
    }
    replayLength_ = cursor_ - recordBuffer_.get();
    std::swap(recordBuffer_, replayBuffer_);
    const bool more = !closing_;

    const ScopedLock lock(released_.lock);
    released_.mask = 0;
    cond_broadcast(&released_.changed);
    return more;
}

}  // namespace qor
