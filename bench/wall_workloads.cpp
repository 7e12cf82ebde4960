#include "bench/wall_workloads.h"

#include "support/gl_window.h"

#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "bench/call_loop.h"
#include "bench/mesh.h"
#include "server/stand_in_server.h"
#include "tracing/tracing_core.h"

namespace qor::bench {
namespace {

constexpr std::size_t kIdleCallsPerSample = 1'000'000;
constexpr std::size_t kBusyCallsPerSample = 100'000;
constexpr std::size_t kObjectsPerSample = 2'000;
constexpr int kObjectVertices = 36;
constexpr int kWindowHeight = 64;

void checkRoad(const Wall& wall) {
    test::tracing::takeCalls();
    glPassThrough(0);
    glFinish();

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
                glFinish();
            });
            checkRoad(wall);
        }
    };
}

/// Calls `draw(mesh)` for each object of a sample, with the mesh's arrays in place.
Workload drawingEachObject(const HeadlessServer& server, const Wall& wall, auto draw) {
    return onWall(server, wall, kObjectsPerSample, [mesh = Mesh(kObjectVertices), draw] {
        Mesh::enableArrays();
        for (std::size_t object = 0; object < kObjectsPerSample; ++object) {
            mesh.setPointers();
            draw(mesh);
        }
    });
}

/// Calls `vertex(mesh, element)` between glBegin and glEnd, for each element of each object.
Workload drawingEachVertex(const HeadlessServer& server, const Wall& wall, auto vertex) {
    return drawingEachObject(server, wall, [vertex](const Mesh& mesh) {
        glBegin(GL_TRIANGLES);
        for (GLint element = 0; element < kObjectVertices; ++element) vertex(mesh, element);
        glEnd();
    });
}

}  // namespace

Workload callingVertices(const HeadlessServer& server, const Wall& wall) {
    const std::size_t calls = wall.cost.steps > 0 ? kBusyCallsPerSample : kIdleCallsPerSample;
    return onWall(server, wall, calls, [calls] { callRepeatedly<glVertex3f>(calls); });
}

Workload drawingIndexedObjects(const HeadlessServer& server, const Wall& wall) {
    std::vector<GLushort> indices(kObjectVertices);
    std::iota(indices.rbegin(), indices.rend(), 0);
    return drawingEachObject(server, wall, [indices](const Mesh&) {
        glDrawElements(GL_TRIANGLES, kObjectVertices, GL_UNSIGNED_SHORT, indices.data());
    });
}

Workload drawingObjectsByElement(const HeadlessServer& server, const Wall& wall) {
    return drawingEachVertex(server, wall,
                             [](const Mesh&, GLint element) { glArrayElement(element); });
}

Workload drawingImmediateObjects(const HeadlessServer& server, const Wall& wall) {
    return drawingEachVertex(server, wall, [](const Mesh& mesh, GLint element) {
        glTexCoord2fv(mesh.texCoords[element].data());
        glNormal3fv(mesh.normals[element].data());
        glVertex3fv(mesh.positions[element].data());
    });
}

}  // namespace qor::bench
