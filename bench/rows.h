// What is measured, against which floor, and with what goal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/workload.h"
#include "headless/headless_server.h"

namespace qor::bench {

struct Row {
    std::string name;
    Workload work;
    std::string floorName;
    Workload floor;
    std::optional<double> goal;  ///< The most that work may take, as a multiple of the floor.
};

/// `server` must outlive them.
std::vector<Row> makeRows(const HeadlessServer& server);

}  // namespace qor::bench
