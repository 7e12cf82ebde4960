// Both choices prefer gamma-corrected visuals. No server has any, so this program brings a gamma
// query of its own in place of the platform's.

#include "glx_fixture.h"

#include <set>

#include "system/visual_gamma.h"

namespace qor {
namespace {
std::set<VisualID> correctedVisuals;
}

int XVelonixGetVisualGamma(Display*, int, Visual* visual, double* gamma) {
    *gamma = correctedVisuals.contains(visual->visualid) ? 1.0 : kStandardGamma;
    return Success;
}

namespace test {
namespace {

using Gamma = GlxTest;

TEST_F(Gamma, ACorrectedVisualWinsATieAndItsConfigurationGainsOnePlace) {
    connectWithConfigs({{}, {}, {}, {}});
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{1}, {1, 2, 3, 4}},
        {{3}, {1, 3, 2, 4}},
        {{2, 3}, {2, 3, 1, 4}},
        {{4}, {1, 2, 3, 4}},  // the last never moves
    };
    for (const auto& [corrected, order] : cases) {
        correctedVisuals.clear();
        for (const int number : corrected) correctedVisuals.insert(visual(number).visualid);
        EXPECT_EQ(chooseVisual({GLX_RGBA}), corrected.front());
        EXPECT_EQ(chooseIds({}), order);
    }
}

}  // namespace
}  // namespace test
}  // namespace qor
