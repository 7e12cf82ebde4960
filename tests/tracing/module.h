#pragma once

// What the files of the tracing core module share.

#include <initializer_list>

#include "glcore/core_module.h"
#include "tracing/tracing_core.h"

namespace qor::test::tracing {

struct Context : OglContext {
    int number;
    int screen;
    DrawTarget target;
};

inline Context& contextOf(OglContext* gc) { return *static_cast<Context*>(gc); }

/// Whose call it is.
struct Caller {
    Caller(int onScreen) : screen(onScreen) {}
    Caller(OglContext* handle) : screen(contextOf(handle).screen), gc(handle) {}

    int screen;
    OglContext* gc = nullptr;
};

/// Runs the hooks, logs the call, and returns `result` unless a hook changed it.
Value trace(std::string_view name, Caller caller, std::initializer_list<Value> args,
            Value result = {});

void changePopulation(int Population::*kind, int difference);

/// The next context to be created is number 1.
void restartContextNumbers();

/// Every slot traces its call.
template <typename Table>
const Table& tracingTable();

/// A function for each command that concerns the client state, and null for the others.
const ProcTable& clientStateKeepers();

/// What the interposer wants called after a flush and a finish.
void setPostHooks(PostHook postFlush, PostHook postFinish);

bool isCommandName(std::string_view name);

}  // namespace qor::test::tracing
