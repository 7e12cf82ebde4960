// The second half of ./run: gives a program a display. See printUsage().

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "launcher/indirect_probe.h"
#include "launcher/supervised_program.h"
#include "server/stand_in_server.h"

namespace qor::launcher {
namespace {

constexpr int kUsageError = 2;

int printUsage() {
    std::fprintf(
        stderr,
        "Usage: ./run [--screens N] [PROGRAM [ARG...]]\n"
        "Runs PROGRAM, or the example, on this libGL.so.1. It uses $DISPLAY, or a private\n"
        "headless server if that is unset.\n"
        "  --screens N  use a private stand-in for a Qor workstation with N screens\n"
        "               (1 to %d), on which contexts are direct\n",
        standin::kMostScreens);
    return kUsageError;
}

// On overflow, or without a number, from_chars leaves `count` at 0, so the range check covers
// `error` too. The check of `end` turns down trailing text, as in "3x".
std::optional<int> parseScreenCount(std::string_view text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
    if (end != text.end() || count < 1 || count > standin::kMostScreens) return std::nullopt;
    return count;
}

int runOnPrivateDisplay(char** program, std::optional<int> screens) {
    const SupervisedProgram supervised(program);
    const HeadlessServer headless;
    std::optional<standin::StandInServer> standIn;
    if (screens)
        standIn.emplace(headless, standin::StandInOptions{.screens = *screens, .keepLog = false});
    setenv("DISPLAY", (standIn ? standIn->displayName() : headless.displayName()).c_str(), 1);
    return supervised.run();
}

[[noreturn]] void runOnGivenDisplay(char** program, const char* displayName) {
    if (refusesIndirectContexts(displayName)) {
        std::fprintf(stderr,
                     "run: display %s refuses indirect GL contexts: its X server needs the option "
                     "+iglx.\n     With DISPLAY unset, ./run starts a server of its own.\n",
                     displayName);
    }
    becomeProgram(program);
}

int launch(char** arguments) {
    std::optional<int> screens;
    if (arguments[0] && arguments[0] == std::string_view("--screens")) {
        screens = arguments[1] ? parseScreenCount(arguments[1]) : std::nullopt;
        if (!screens) return printUsage();
        arguments += 2;
    }
    // Catches a missing program and any option left over, such as a second --screens.
    if (!arguments[0] || arguments[0][0] == '-') return printUsage();

    const char* displayName = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, and --screens wins over one that is set.
    if (!screens && displayName && *displayName) runOnGivenDisplay(arguments, displayName);
    return runOnPrivateDisplay(arguments, screens);
}

}  // namespace
}  // namespace qor::launcher

int main(int /*argc*/, char** argv) {
    try {
        return qor::launcher::launch(argv + 1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "run: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
