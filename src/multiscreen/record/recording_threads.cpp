/*
 * Starts, runs and ends the threads that replay a context's command stream. Each worker takes
 * buffers from the stream and replays them on its own screen, while the swap thread keeps
 * exchanging the buffers. A worker is known to the stream by a single bit, which it uses both to
 * fetch a buffer and to report that it is done. Shutdown goes through the stream as well: closing
 * it is what lets the loops end, and only then are the threads joined.
 */
#include "multiscreen/record/recording_threads.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "multiscreen/record/replay.h"
#include "multiscreen/xinerama_global.h"

namespace qor {
namespace {

constexpr std::size_t kDefaultStackSize = 0;
/// The core module renders on it.
constexpr std::size_t kWorkerStackSize = 0x20'0000;
// As daemon threads they don't keep the process alive once the application's own threads are gone.
constexpr long kThreadFlags = THR_BOUND | THR_DAEMON;

void* xiDispatchGLCommand(void* screenContext) {
    const auto& screen = *static_cast<const GlxClientContext*>(screenContext);
    CommandStream& stream = screen.xineramaGlobal->recorder.stream;
    for (;;) {
        // Only the last opcode of a buffer comes back, so an Exit or Sync that stood before other
        // entries would go unnoticed here.
        const Opcode last =
            replayEntries(screen.renderContext, stream.nextBuffer(screen.workerBit));
        if (last == Opcode::Exit) return nullptr;
        if (last == Opcode::Sync) stream.reportDone(screen.workerBit);
    }
}

void* xiSwapGLBuffer(void* stream) {
    while (static_cast<CommandStream*>(stream)->exchangeBuffers()) {
    }
    return nullptr;
}

/// Returns 0 or the first error. The workers that did start are parties to the stream.
int startWorkers(GlxClientContext& head) {
    uint32_t bit = 1;
    for (GlxClientContext& screen : screensOf(head)) {
        // Set before the thread exists, because its loop reads it at once. Three screens get the
        // bits 1, 2 and 4.
        screen.workerBit = std::exchange(bit, bit << 1);
        const int error = thr_create(nullptr, kWorkerStackSize, xiDispatchGLCommand, &screen,
                                     kThreadFlags, &screen.workerThreadId);
        if (error != 0) return error;
        head.xineramaGlobal->recorder.stream.addWorker(screen.workerBit);
    }
    return 0;
}

int startThreads(GlxClientContext& head) {
    RecorderState& recorder = head.xineramaGlobal->recorder;
    if (!recorder.stream.allocateBuffers()) return ENOMEM;
    int error = thr_create(nullptr, kDefaultStackSize, xiSwapGLBuffer, &recorder.stream,
                           kThreadFlags, &recorder.swapThreadId);
    // No thread has started yet, so there is nothing to close or join.
    if (error != 0) return error;
    error = startWorkers(head);
    // Some workers and the swap thread may be running already, and are ended here in the ordinary
    // way.
    if (error != 0) xiPut_Exit(head);
    return error;
}

const char* messageFor(int error) {
    constexpr int kNoThreadSupport = -1;
    switch (error) {
        case EAGAIN: return "System thread limit exceeded!\n";
        case ENOMEM: return "Not enough memory to create thread!\n";
        case EINVAL: return "Invalid attributes launching thread!\n";
        case kNoThreadSupport: return "The application is not linked with -mt option!\n";
        default: return "Unknown error creating threads!\n";
    }
}

/// The id is given out again, so nobody may go on taking it for this thread's.
void join(thread_t& thread) {
    // An id of 0 stands for no thread, so joining twice does no harm.
    if (thread != 0) thr_join(thread);
    thread = 0;
}

}  // namespace

bool startRecordingThreads(GlxClientContext& head) {
    const int error = startThreads(head);
    if (error != 0) std::fputs(messageFor(error), stderr);
    return error == 0;
}

void xiPut_Exit(GlxClientContext& head) {
    RecorderState& recorder = head.xineramaGlobal->recorder;
    // This must precede the joins: a worker returns only after an Exit entry, and the swap thread
    // only when exchangeBuffers yields false.
    recorder.stream.close();
    for (GlxClientContext& screen : screensOf(head)) join(screen.workerThreadId);
    join(recorder.swapThreadId);
}

}  // namespace qor
