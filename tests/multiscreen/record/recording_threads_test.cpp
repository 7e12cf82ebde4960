#include "multiscreen/record/recording_fixture.h"

#include <dlfcn.h>

#include <time.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "threads/thread.h"

namespace qor {
namespace {

std::mutex startedLock;
std::vector<thread_t> started;
size_t threadLimit = SIZE_MAX;

}  // namespace

/// Takes the place of the threads library's, in order to count and to refuse.
int thr_create(void* stack, size_t stackSize, void* (*body)(void*), void* argument, long flags,
               thread_t* thread) {
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&thr_create), &self);
    const auto create = reinterpret_cast<decltype(&thr_create)>(dlsym(RTLD_NEXT, self.dli_sname));

    const std::scoped_lock lock(startedLock);
    if (started.size() == threadLimit) return EAGAIN;
    const int error = create(stack, stackSize, body, argument, flags, thread);
    if (error == 0) started.push_back(*thread);
    return error;
}

namespace test {
namespace {

class RecordingThreadsTest : public RecordingTest {
protected:
    RecordingThreadsTest() {
        started.clear();
        thr_self();  // Later on, this thread could be given the id of one that has ended.
    }
    ~RecordingThreadsTest() override { threadLimit = SIZE_MAX; }

    /// The processor time that the whole process takes while this thread sleeps for a while.
    static std::chrono::nanoseconds cpuTimeWhileAsleep() {
        const auto now = [] {
            timespec time{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
            return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
        };
        const auto before = now();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return now() - before;
    }

    static void expectAllJoined() {
        for (const thread_t thread : started) EXPECT_EQ(thr_join(thread), ESRCH);
    }
};

TEST_F(RecordingThreadsTest, EndWithTheContextEvenIfThatIsDestroyedWhileCurrent) {
    start({.screens = 3});
    EXPECT_EQ(started.size(), 4U);
    glXDestroyContext(display, std::exchange(gl->context, nullptr));
    glClear(GL_COLOR_BUFFER_BIT);
    glXMakeCurrent(display, None, nullptr);

    EXPECT_EQ(reached(takeCommands(), "Clear"), (Screens{0, 1, 2}));
    EXPECT_EQ(tracing::population().contexts, 0);
    expectAllJoined();
}

TEST_F(RecordingThreadsTest, AreAllStoppedWhenOneCannotStart) {
    for (threadLimit = 0; threadLimit < 4; ++threadLimit) {
        started.clear();
        testing::internal::CaptureStderr();
        start({.screens = 3});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "System thread limit exceeded!\n");
        EXPECT_EQ(started.size(), threadLimit);
        expectAllJoined();

        glCallList(1);
        EXPECT_EQ(reached(takeCommands(), "CallList"), (Screens{0, 1, 2})) << "it forwards";
        // Nor does it wait for the threads that were stopped when the window moves.
        moveWindowTo(0, 0);
        glCallList(1);
        EXPECT_EQ(reached(takeCommands(), "CallList"), (Screens{0}));
    }
}

// Five threads that kept spinning would take two seconds of processor time in the meantime.
TEST_F(RecordingThreadsTest, AnIdleContextUsesNoProcessor) {
    constexpr auto kIdle = std::chrono::milliseconds(40);
    start({.screens = 4});
    EXPECT_LT(cpuTimeWhileAsleep(), kIdle) << "before anything was recorded";

    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(display, gl->window);
    EXPECT_LT(cpuTimeWhileAsleep(), kIdle) << "after a swap";

    const GLdouble matrix[16] = {};
    for (int i = 0; i < 2000; ++i) glLoadMatrixd(matrix);  // Ends several buffers, not the last.
    EXPECT_LT(cpuTimeWhileAsleep(), kIdle) << "with a buffer half full";
    EXPECT_EQ(reached(takeReplayed(), "LoadMatrixd").size(), 4U * 2000);
}

TEST_F(RecordingThreadsTest, ComeAndGoForSeveralApplicationThreadsOnSixteenScreens) {
    constexpr int kScreens = 16;
    constexpr int kThreads = 3;
    constexpr int kContexts = 4;
    constexpr int kCommands = 300;  // Each is long, and together they fill a buffer.
    XInitThreads();
    glXInitThreadsQOR();
    connect({.screens = kScreens});

    const auto work = [&] {
        const GLdouble matrix[16] = {};
        for (int context = 0; context < kContexts; ++context) {
            const GlWindow window(display, {0, 0, DisplayWidth(display, 0), 8});
            for (int i = 0; i < kCommands; ++i) {
                glLoadMatrixd(matrix);
                if (i == context) glGetError();
            }
            glDeleteLists(1, 1);
            glXSwapBuffers(display, window.window);
        }
    };
    {
        std::vector<std::jthread> threads(kThreads);
        for (std::jthread& thread : threads) thread = std::jthread(work);
    }

    std::map<int, int> commandsOfContext;
    for (const Call& call : takeCommands()) {
        if (call.name == "LoadMatrixd") ++commandsOfContext[call.context];
    }
    EXPECT_EQ(commandsOfContext.size(), size_t{kScreens} * kThreads * kContexts);
    EXPECT_THAT(commandsOfContext, testing::Each(testing::Pair(testing::_, kCommands)));
    EXPECT_EQ(tracing::population().contexts, 0);
    expectAllJoined();
}

}  // namespace
}  // namespace test
}  // namespace qor
