/*
 * Pairs each workload with its floor and, where one is set, a goal. makeRows() lets the helpers
 * append in turn, and that order is also the order of the printed table. Names have to be unique,
 * because the results are collected by name. The workloads are merely built here and run later in
 * measure(), but costOf() does time the machine at once.
 */
#include "bench/rows.h"

#include "bench/indirect_workloads.h"
#include "bench/mesh.h"
#include "bench/wall_workloads.h"

namespace qor::bench {
namespace {

using namespace std::chrono_literals;

constexpr int kUsualScreens = 4;
// Six faces of two triangles with three vertices each.
constexpr int kCubeVertices = 36;

void addIndirectRows(std::vector<Row>& rows, const HeadlessServer& server) {
    const Workload vertices = encodingVertices(server, Threading::Single);
    rows.push_back({"indirect/vertex", vertices, "storing 16 bytes", storingVertices(), 1.5});
    // The floor is the work of the row above, so this ratio is the price of the multi-threaded
    // mode alone.
    rows.push_back({"indirect/vertex/multi-threaded", encodingVertices(server, Threading::Multi),
                    "single-threaded", vertices, 1.75});
    // On both sides the server executes the same frame, so the goal lets encoding add a tenth at
    // most.
    rows.push_back({"indirect/frame", drawingFrames(server), "encoded beforehand",
                    sendingEncodedFrames(server), 1.1});
    rows.push_back({"indirect/image/row-length", packingImages(server, ByteOrder::Kept), "memcpy",
                    copying(kImageBytes), 1.2});
    rows.push_back({"indirect/image/byte-swapped", packingImages(server, ByteOrder::Swapped),
                    "memcpy", copying(kImageBytes), 2});
    const Workload integer = askingFarAway(server, Query::Integer);
    // A second round trip would bring the ratio near 2, so a goal of 1.3 leaves room for just one
    // per query.
    rows.push_back({"indirect/far/GetTexImage", askingFarAway(server, Query::TextureImage),
                    "glGetIntegerv", integer, 1.3});
    rows.push_back({"indirect/far/GetPixelMapfv", askingFarAway(server, Query::PixelMap),
                    "glGetIntegerv", integer, 1.3});
    // These meshes hold 32,000, 320,000 and 3,200,000 bytes, and the floor copies as many.
    for (const int count : {1'000, 10'000, 100'000}) {
        rows.push_back({"indirect/arrays/" + std::to_string(count),
                        encodingMeshes(server, count, &Mesh::drawArrays), "memcpy",
                        copying(count * Mesh::kVertexSize), 3});
    }
}

/// Shows how the cost grows with the wall. `goal` holds for the usual size.
void addRecordingRows(std::vector<Row>& rows, const HeadlessServer& server, const std::string& core,
                      CommandCost cost, double goal) {
    for (const int screens : {1, 2, kUsualScreens, 6, 8, 16}) {
        // The floor stays at one screen in forwarding mode with the same core, whatever the size
        // of the wall. The row for one screen thus compares the two modes.
        rows.push_back({"recording/" + core + "/" + std::to_string(screens),
                        callingVertices(server, {screens, Mode::Recording, cost}), "one screen",
                        callingVertices(server, {1, Mode::Forwarding, cost}),
                        screens == kUsualScreens ? std::optional(goal) : std::nullopt});
    }
}

void addWallRows(std::vector<Row>& rows, const HeadlessServer& server) {
    // Forwarding serves the screens from the calling thread, so four screens may cost four times
    // as much as one.
    rows.push_back({"forwarding/idle/4",
                    callingVertices(server, {kUsualScreens, Mode::Forwarding, kIdle}), "one screen",
                    callingVertices(server, {1, Mode::Forwarding, kIdle}), 4});
    addRecordingRows(rows, server, "idle", kIdle, 3);
    // One after another, four screens would take about four times as long as one; 1.25 can be met
    // only if they compute in parallel.
    addRecordingRows(rows, server, "100ns", costOf(100ns), 1.25);
}

/// Programs draw many small objects, each from arrays of its own. `drawing(draw)` is the workload.
void addSmallMeshRows(std::vector<Row>& rows, const std::string& context, auto drawing) {
    const Workload immediate = drawing(&Mesh::drawImmediately);
    // The first pair spells out the type that the other two braces take on.
    for (const auto& [name, draw] : {std::pair{"DrawArrays", &Mesh::drawArrays},
                                     {"DrawElements", &Mesh::drawElements},
                                     {"ArrayElement", &Mesh::drawByArrayElement}}) {
        rows.push_back({context + "/cube/" + name, drawing(draw), "immediate mode", immediate});
    }
}

}  // namespace

std::vector<Row> makeRows(const HeadlessServer& server) {
    std::vector<Row> rows;
    addIndirectRows(rows, server);
    addWallRows(rows, server);
    addSmallMeshRows(rows, "indirect",
                     [&](Mesh::Draw draw) { return encodingMeshes(server, kCubeVertices, draw); });
    addSmallMeshRows(rows, "recording", [&](Mesh::Draw draw) {
        return drawingMeshes(server, {kUsualScreens, Mode::Recording, kIdle}, kCubeVertices, draw);
    });
    return rows;
}

}  // namespace qor::bench
