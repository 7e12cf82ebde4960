/*
 * Times GL calls on a wall of one or more screens that a model core renders. onWall() prepares the
 * process, opens a window across the display and times batches of the work that the two public
 * functions supply. After each sample, outside the clock, checkRoad() confirms that commands still
 * reach the screens in the way the mode demands.
 */
#include "bench/wall_workloads.h"

#include "support/gl_window.h"

#include <cstdlib>
#include <thread>

#include "bench/call_loop.h"
#include "server/stand_in_server.h"
#include "tracing/tracing_core.h"

namespace qor::bench {
namespace {

constexpr std::size_t kIdleCallsPerSample = 1'000'000;
constexpr std::size_t kBusyCallsPerSample = 100'000;
constexpr std::size_t kMeshesPerSample = 5'000;
constexpr int kWindowHeight = 64;

void checkRoad(const Wall& wall) {
    // Discards earlier calls, so that the loop below counts this one command.
    test::tracing::takeCalls();
    glPassThrough(0);
    // Waits until other threads have run the command too; the trace could be incomplete before.
    glFinish();

    // With a single screen commands stay in the calling thread, even in Recording mode.
    const bool recorded = wall.mode == Mode::Recording && wall.screens > 1;
    int reached = 0;
    for (const test::tracing::Call& call : test::tracing::takeCalls()) {
        if (call.name != "PassThrough") continue;
        require((call.thread != std::this_thread::get_id()) == recorded, "the mode is wrong");
        ++reached;
    }
    require(reached == wall.screens, "a command did not reach every screen");
    require(glGetError() == GL_NO_ERROR, "a GL error was raised");
}

Workload onWall(const HeadlessServer& server, const Wall& wall, std::size_t units,
                const std::function<void()>& work) {
    return [&server, wall, units, work](Sampler& sampler) {
        // Core and mode are chosen before the display is opened, so that they are in place when
        // the context is created.
        useModelCore(wall.cost);
        setenv("QOR_OGL_XINERAMA", wall.mode == Mode::Recording ? "multithread" : "singlethread",
               /*overwrite=*/1);
        const standin::StandInServer standIn(server, {.screens = wall.screens, .keepLog = false});
        const auto display = test::openDisplay(standIn.displayName());
        const test::GlWindow window(display.get(),
                                    {0, 0, DisplayWidth(display.get(), 0), kWindowHeight});
        while (sampler.wantsSample()) {
            sampler.time(units, [&] {
                work();
                // The clock stops when the screens are done, not when the calls are merely
                // recorded.
                glFinish();
            });
            checkRoad(wall);
        }
    };
}

}  // namespace

Workload callingVertices(const HeadlessServer& server, const Wall& wall) {
    // At 100 ns a call, 100,000 calls keep a screen busy for 10 ms.
    const std::size_t calls = wall.cost.steps > 0 ? kBusyCallsPerSample : kIdleCallsPerSample;
    return onWall(server, wall, calls, [calls] { callRepeatedly<glVertex3f>(calls); });
}

Workload drawingMeshes(const HeadlessServer& server, const Wall& wall, int vertices,
                       Mesh::Draw draw) {
    return onWall(server, wall, kMeshesPerSample, [mesh = Mesh(vertices), draw] {
        // Part of the work because it needs the current context; three calls hardly show beside
        // 5,000 meshes.
        Mesh::enableArrays();
        for (std::size_t i = 0; i < kMeshesPerSample; ++i) (mesh.*draw)();
    });
}

}  // namespace qor::bench
