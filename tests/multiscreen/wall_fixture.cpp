/*
 * Turns the trace of calls into lists of screens, so that a test can move the window and then see
 * which screens a command reaches.
 */
#include "multiscreen/wall_fixture.h"

namespace qor::test {

Screens screensOf(const std::vector<Call>& calls, std::string_view name) {
    Screens screens;
    for (const Call& call : calls) {
        if (call.name == name) screens.push_back(call.screen);
    }
    return screens;
}

Rect WallTest::placeOn(int first, int last) const {
    constexpr int kMargin = 8;
    constexpr int kHeight = 64;
    const int column = DisplayWidth(display, 0) / kScreenCount;
    // On a display 1024 wide a column is 256, so screens 1 to 2 give x 264 and width 496, which
    // stays clear of both neighbours.
    return {first * column + kMargin, 0, (last - first + 1) * column - 2 * kMargin, kHeight};
}

void WallTest::moveWindowTo(int first, int last) {
    const Rect place = placeOn(first, last);
    XMoveResizeWindow(display, gl->window, place.x, place.y, place.width, place.height);
    XSync(display, False);
}

Screens WallTest::reach(std::string_view name, const std::function<void()>& command) {
    // Drops what was traced before, so that only the command's own calls count.
    tracing::takeCalls();
    command();
    return screensOf(tracing::takeCalls(), name);
}

Screens WallTest::screensThatDraw() {
    return reach("Color3f", [] { glColor3f(1, 0, 0); });
}

}  // namespace qor::test
