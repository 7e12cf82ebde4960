// The work of a direct context whose window covers every screen of a wall.
#pragma once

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

/// Per object of 36 vertices: three array pointers, then a glDrawElements.
Workload drawingIndexedObjects(const HeadlessServer& server, const Wall& wall);

/// The same with a glArrayElement for each vertex.
Workload drawingObjectsByElement(const HeadlessServer& server, const Wall& wall);

/// The same with the three calls that glArrayElement stands for.
Workload drawingImmediateObjects(const HeadlessServer& server, const Wall& wall);

}  // namespace qor::bench
