#pragma once

// The tracing core module draws nothing: it logs what it is asked to do, and does as a test tells
// it. The test links it for the functions below, and the library loads the same file through
// QOR_OGL_CORETESTSO. Any thread may call any function.
//
// Like a real module it keeps the fields of its rendering contexts, and the pixel-store modes,
// arrays, attribute stack and error of their client state. Other commands return 0 and write
// nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tracing/value.h"

namespace qor {
struct OglContext;
struct PrimTable;
struct ProcTable;
}  // namespace qor

#pragma GCC visibility push(default)
namespace qor::test::tracing {

/// One GL command, such as "Vertex3f", or one operation of the module, such as "bindContext".
///
/// The arguments are those of the slot or operation, without a command's handle. In an operation a
/// rendering context appears as its number, a drawable as its XID, and either as 0 for none;
/// screen handles and scratch words are left out. operations.cpp has the exceptions.
struct Call {
    std::string_view name;
    std::vector<Value> args;
    int screen = 0;
    int context = 0;  ///< Rendering contexts are numbered from 1, in order of creation in a test.
    OglContext* gc = nullptr;
    std::thread::id thread;
    Value result;
    std::vector<uint8_t> data;  ///< For a hook to keep what a pointer led to.

    bool isCommand() const { return name.front() >= 'A' && name.front() <= 'Z'; }

    /// Appends to `data`.
    void keep(const void* bytes, size_t size);
};

std::ostream& operator<<(std::ostream& stream, const Call& call);

/// Everything since the last take, in the order of arrival.
std::vector<Call> takeCalls();

/// For a test that runs after another in the same process: empties the log, and numbers the
/// contexts created from now on from 1 again.
void startAfresh();

/// Runs during the call, on its thread, before it is logged. It may read and write through pointer
/// arguments, look at `gc->clientState`, and change `result` and `data`. No lock is held, so the
/// hooks of several screens may run side by side.
using Hook = std::function<void(Call&)>;

/// Hooks add up, and run oldest first. A name that the module doesn't know throws.
void onCall(std::string_view name, Hook hook);
void onEveryCommand(Hook hook);
void clearHooks();

// The usual hooks.

inline constexpr int kEveryScreen = -1;

void setResult(std::string_view name, Value result, int screen = kEveryScreen);

/// Makes an operation report failure: glcInit, initScreen, createContext, createDrawable,
/// bindDrawables, bindContext or copyContext.
void setFailing(std::string_view operation, int screen = kEveryScreen);

/// Keeps `size` bytes from behind argument number `argument` in each call's `data`.
void keepData(std::string_view name, size_t argument, size_t size);

/// Has isDrawableGone say yes for this drawable, on every screen.
void setGone(unsigned long drawable);

/// What the library has had the module create, and not yet destroy.
struct Population {
    int screens = 0;
    int contexts = 0;
    int drawables = 0;

    bool operator==(const Population&) const = default;
};
Population population();

std::ostream& operator<<(std::ostream& stream, const Population& population);

/// For the benchmarks, before the first context is made: these take the place of the commands that
/// trace. The client state is still kept, and glPassThrough alone is still traced.
void replaceCommands(const ProcTable& procTable, const PrimTable& primTable);

/// The value for QOR_OGL_CORETESTSO.
std::string modulePath();

}  // namespace qor::test::tracing
#pragma GCC visibility pop
