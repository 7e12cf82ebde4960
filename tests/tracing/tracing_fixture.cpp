/*
 * Builds the matchers and the fixture with which tests check the module's log. A test's
 * constructor resets the log and context numbers, start() connects and opens a window, and the
 * take functions filter what was logged since.
 */
#include "tracing/tracing_fixture.h"

namespace qor::test {
namespace {

using testing::AllOf;
using testing::Field;

constexpr int kWindowHeight = 64;

// not_fn calls through std::invoke, so `wanted` may be a lambda or a member function pointer such
// as &Call::isCommand.
std::vector<Call> select(std::vector<Call> calls, auto wanted) {
    std::erase_if(calls, std::not_fn(wanted));
    return calls;
}

}  // namespace

testing::Matcher<const Call&> isNamed(std::string_view name) {
    // The matcher keeps its own string, so it may outlive the characters behind `name`.
    return Field("name", &Call::name, std::string(name));
}

testing::Matcher<const Call&> isCall(std::string_view name, const std::vector<Value>& args) {
    return AllOf(isNamed(name), Field("args", &Call::args, args));
}

testing::Matcher<const Call&> onScreen(int screen, const testing::Matcher<const Call&>& call) {
    return AllOf(call, Field("screen", &Call::screen, screen));
}

std::vector<Call> callsOnScreen(const std::vector<Call>& calls, int screen) {
    return select(calls, [=](const Call& call) { return call.screen == screen; });
}

TracingTest::TracingTest() { tracing::startAfresh(); }

// Hooks are global to the module and would otherwise act on the next test's calls.
TracingTest::~TracingTest() { tracing::clearHooks(); }

void TracingTest::start(const StandInOptions& options) {
    gl.reset();
    connect(options);
    openWindow({0, 0, DisplayWidth(display, 0), kWindowHeight}, usualVisual());
}

void TracingTest::start(const StandInOptions& options, const Rect& place,
                        const VisualAttributes& visual) {
    gl.reset();
    connect(options);
    openWindow(place, visual);
}

void TracingTest::openWindow(const Rect& place, const VisualAttributes& visual) {
    gl.emplace(display, place, visual);
    // Making the window and its context leaves entries in both logs, which are dropped here so
    // that a test sees only its own.
    takeLog();
    tracing::takeCalls();
}

std::vector<Call> TracingTest::takeCommands() {
    return select(tracing::takeCalls(), &Call::isCommand);
}

std::vector<Call> TracingTest::takeOperations() {
    return select(tracing::takeCalls(), [](const Call& call) {
        return !call.isCommand() && call.name != "isDrawableGone";
    });
}

}  // namespace qor::test
