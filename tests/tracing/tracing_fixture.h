#pragma once

#include "support/gl_window.h"
#include "support/scoped_env.h"
#include "support/server_fixture.h"
#include "tracing/tracing_core.h"

namespace qor::test {

using tracing::Call;

/// Matches a call by name, whatever its arguments.
testing::Matcher<const Call&> isNamed(std::string_view name);

/// `isCall("Color3f", {1, 0, 0})`
testing::Matcher<const Call&> isCall(std::string_view name, const std::vector<Value>& args = {});

/// `onScreen(1, isCall("Flush"))`
testing::Matcher<const Call&> onScreen(int screen, const testing::Matcher<const Call&>& call);

std::vector<Call> callsOnScreen(const std::vector<Call>& calls, int screen);

/// A test whose direct contexts are rendered by the tracing core module.
///
///     start({.screens = 2});
///     glColor3f(1, 0, 0);
///     EXPECT_THAT(callsOnScreen(takeCommands(), 1), ElementsAre(isCall("Color3f", {1, 0, 0})));
///
/// What must hold from the start, such as QOR_OGL_XINERAMA or glXInitThreadsQOR, comes before
/// start(). To watch a context being made, call connect() instead.
class TracingTest : public ServerTest {
protected:
    TracingTest();
    ~TracingTest() override;

    /// Connects, and makes a context current on a window as wide as all screens together.
    /// The logs of the module and of the server are empty afterwards.
    void start(const StandInOptions& options = {});

    /// The same with a window and a visual of the test's choice.
    void start(const StandInOptions& options, const Rect& place,
               const VisualAttributes& visual = usualVisual());

    /// Each takes the module's whole log, and returns a part of it. Nothing is flushed or waited
    /// for. The operations leave out isDrawableGone, which is asked all the time.
    static std::vector<Call> takeCommands();
    static std::vector<Call> takeOperations();

    std::optional<GlWindow> gl;

private:
    void openWindow(const Rect& place, const VisualAttributes& visual);

    ScopedEnv module_{"QOR_OGL_CORETESTSO", tracing::modulePath()};
};

}  // namespace qor::test
