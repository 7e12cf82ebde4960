#pragma once

#include "multiscreen/wall_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "tracing/gl_calls.h"

namespace qor::test {

/// A test whose multi-screen contexts record, unless it changes QOR_OGL_XINERAMA.
class RecordingTest : public WallTest {
protected:
    /// Waits for the workers by a query, and returns the commands that came before it.
    static std::vector<Call> takeReplayed() {
        glIsEnabled(GL_FOG);
        std::vector<Call> calls = takeCommands();
        calls.pop_back();
        return calls;
    }

    /// screensOf() in rising order, since the workers run side by side.
    static Screens reached(const std::vector<Call>& calls, std::string_view name) {
        Screens screens = screensOf(calls, name);
        std::sort(screens.begin(), screens.end());
        return screens;
    }

    static std::vector<std::string_view> namesOf(const std::vector<Call>& calls) {
        std::vector<std::string_view> names;
        names.reserve(calls.size());
        for (const Call& call : calls) names.push_back(call.name);
        return names;
    }

    /// Holds one screen up in a command, so that whoever fails to wait for it gets ahead.
    static void delay(std::string_view name, int screen) {
        tracing::onCall(name, [=](const Call& call) {
            if (call.screen == screen) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        });
    }

    static bool wasReplayed(const Call& call) { return call.thread != std::this_thread::get_id(); }

private:
    ScopedEnv mode_{"QOR_OGL_XINERAMA", "multithread"};
};

}  // namespace qor::test
