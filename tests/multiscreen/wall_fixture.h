#pragma once

#include "tracing/tracing_fixture.h"

namespace qor::test {

/// Screen indices, one for each call.
using Screens = std::vector<int>;

/// The screens that the calls named `name` went to, in order.
Screens screensOf(const std::vector<Call>& calls, std::string_view name);

/// A traced context on a wall of screens. It forwards, since there are no threads to record for.
///
/// The context on screen k is the module's number k + 1.
class WallTest : public TracingTest {
protected:
    static constexpr int kScreenCount = 4;

    /// With the window on every screen, and nothing known about window moves.
    void startWall() { start({.screens = kScreenCount}); }

    /// The place that touches the screens from `first` to `last`. Past the last screen is nowhere.
    Rect placeOn(int first, int last) const;

    /// Returns once the library has seen the server's notice.
    void moveWindowTo(int first, int last);

    /// The screens that `command` reaches now, through calls named `name`.
    static Screens reach(std::string_view name, const std::function<void()>& command);

    static Screens screensThatDraw();

private:
    ScopedEnv mode_{"QOR_OGL_XINERAMA", "singlethread"};
};

}  // namespace qor::test
