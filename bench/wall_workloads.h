// The work of a direct context whose window covers every screen of a wall.
#pragma once

#include "bench/mesh.h"
#include "bench/model_core.h"
#include "bench/workload.h"
#include "headless/headless_server.h"

namespace qor::bench {

/// With one screen the mode is of no account: the commands go straight to the core.
enum class Mode { Forwarding, Recording };

struct Wall {
    int screens;
    Mode mode;
    CommandCost cost;
};

// Each is timed until glFinish returns, when every screen has had every command.

/// Per glVertex3f.
Workload callingVertices(const HeadlessServer& server, const Wall& wall);

/// Per mesh.
Workload drawingMeshes(const HeadlessServer& server, const Wall& wall, int vertices,
                       Mesh::Draw draw);

}  // namespace qor::bench
