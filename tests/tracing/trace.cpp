/*
 * Logs the calls made to the module and lets hooks change them on the way. trace() builds a Call,
 * runs the matching hooks on it, stores it and returns whatever result they left. The ready-made
 * hooks, such as setResult() and keepData(), all go through onCall(), which checks the name first.
 * Log, hooks and population counts share one State behind one mutex, and no hook runs while that
 * mutex is held.
 */
#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "pxa/stand_in_display.h"
#include "tracing/module.h"

namespace qor::test::tracing {
namespace {

// The operations that can fail by returning 0, those that fail by returning 1, and the rest.
using Names = std::initializer_list<std::string_view>;
const Names kCreations = {"glcInit", "initScreen", "createContext", "createDrawable"};
const Names kStatusOperations = {"bindDrawables", "bindContext", "copyContext"};
const Names kOtherOperations = {
    "destroyContext",        "swapBuffers",         "swapTarget",
    "destroyScreen",         "destroyDrawable",     "isDrawableGone",
    "markDrawableDestroyed", "getTransparentIndex", "videoResize",
    "getVideoResize",        "setPostHooks",        "linkScreenContext",
    "unlinkScreenContext",   "attachWorkerThread",  "prepareShare",
    "exportListNames",       "readScreenPixels",    "renderSwitchBindThread",
    "renderSwitchCopyState", "renderSwitchSetMode", "renderSwitchFinish"};

bool contains(Names names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct NamedHook {
    std::string name;  ///< Empty for every command.
    Hook hook;
};

struct State {
    std::mutex mutex;
    std::vector<Call> log;
    std::vector<NamedHook> hooks;
    Population population;
};

/// Never destroyed: a context's worker threads may outlive main().
State& state() {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static State& instance = *new State;
    return instance;
}

void addHook(std::string_view name, Hook hook) {
    const std::scoped_lock lock(state().mutex);
    state().hooks.push_back({std::string(name), std::move(hook)});
}

std::vector<Hook> hooksFor(const Call& call) {
    const std::scoped_lock lock(state().mutex);
    std::vector<Hook> hooks;
    for (const auto& [name, hook] : state().hooks) {
        // An empty name matches commands only: such a hook runs for "Flush" but not for
        // "bindContext".
        if (name.empty() ? call.isCommand() : name == call.name) hooks.push_back(hook);
    }
    // These are copies, so they can run after the lock is released, even if clearHooks() empties
    // the list meanwhile.
    return hooks;
}

}  // namespace

Value trace(std::string_view name, Caller caller, std::initializer_list<Value> args, Value result) {
    Call call{.name = name,
              .args = args,
              .screen = caller.screen,
              .context = caller.gc ? contextOf(caller.gc).number : 0,
              .gc = caller.gc,
              .thread = std::this_thread::get_id(),
              .result = result};
    // The mutex isn't recursive, so it must be free here: a hook may itself call takeCalls() or
    // onCall().
    for (const Hook& hook : hooksFor(call)) hook(call);

    const std::scoped_lock lock(state().mutex);
    // Calls are ordered by when they get this lock, after their hooks, not by when they began. The
    // result is copied out before the lock is released, as another thread may then take the log.
    return state().log.emplace_back(std::move(call)).result;
}

void changePopulation(int Population::*kind, int difference) {
    const std::scoped_lock lock(state().mutex);
    state().population.*kind += difference;
}

void Call::keep(const void* bytes, size_t size) {
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Adds to what is there: two keepData() hooks on one call leave their bytes one after the
    // other, oldest hook first.
    data.insert(data.end(), first, first + size);
}

std::vector<Call> takeCalls() {
    const std::scoped_lock lock(state().mutex);
    return std::exchange(state().log, {});
}

void startAfresh() {
    // Only the log is dropped; hooks and population counts stay as they are.
    takeCalls();
    restartContextNumbers();
}

void onCall(std::string_view name, Hook hook) {
    // A misspelt name would otherwise give a hook that silently never runs.
    if (!isCommandName(name) && !contains(kCreations, name) && !contains(kStatusOperations, name) &&
        !contains(kOtherOperations, name)) {
        throw std::invalid_argument("the core module has no " + std::string(name));
    }
    addHook(name, std::move(hook));
}

void onEveryCommand(Hook hook) { addHook({}, std::move(hook)); }

void clearHooks() {
    const std::scoped_lock lock(state().mutex);
    state().hooks.clear();
}

void setResult(std::string_view name, Value result, int screen) {
    onCall(name, [=](Call& call) {
        // Hooks run oldest first, so where two results apply to the same call, the later
        // setResult() wins.
        if (screen == kEveryScreen || screen == call.screen) call.result = result;
    });
}

void setFailing(std::string_view operation, int screen) {
    if (!contains(kCreations, operation) && !contains(kStatusOperations, operation)) {
        throw std::invalid_argument(std::string(operation) + " cannot fail");
    }
    // The bool is the failing value itself: "bindContext" gets 1, "createContext" gets 0.
    setResult(operation, contains(kStatusOperations, operation), screen);
}

void keepData(std::string_view name, size_t argument, size_t size) {
    // A call with too few arguments makes at() throw during that call. The pointer must lead to at
    // least `size` readable bytes.
    onCall(name, [=](Call& call) { call.keep(call.args.at(argument).as<const void*>(), size); });
}

void setGone(unsigned long drawable) {
    onCall("isDrawableGone", [=](Call& call) {
        // The argument is translated before it is compared, so `drawable` must be the real ID. For
        // other drawables the result stays as it was.
        if (standin::realDrawable(call.args[0].as<XID>()) == drawable) call.result = true;
    });
}

Population population() {
    const std::scoped_lock lock(state().mutex);
    return state().population;
}

std::string modulePath() {
    Dl_info module{};
    // Finds the loaded file that contains state(), which is the one this code was linked into.
    dladdr(reinterpret_cast<void*>(&state), &module);
    return module.dli_fname;
}

std::ostream& operator<<(std::ostream& stream, const Call& call) {
    stream << call.name << '(';
    // The first argument is recognised by its address, so equal values later on still get their
    // comma.
    for (const Value& arg : call.args) stream << (&arg == call.args.data() ? "" : ", ") << arg;
    return stream << ") in context " << call.context << " on screen " << call.screen;
}

std::ostream& operator<<(std::ostream& stream, const Population& population) {
    return stream << population.screens << " screens, " << population.contexts << " contexts, "
                  << population.drawables << " drawables";
}

}  // namespace qor::test::tracing
