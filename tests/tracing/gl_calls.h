#pragma once

// Every GL command as data, for tests that hold for all of them.

#include <functional>
#include <string_view>
#include <vector>

#include "glcore/ogl_context.h"
#include "tracing/value.h"

namespace qor::test {

/// One function with sample arguments, which a test may change before it makes the call.
///
/// No two arguments are equal. Integers are small and positive, so they do as counts but not as
/// enumerants. Pointers lead to kSampleBufferSize writable bytes, each with its own pattern.
struct GlCall {
    std::string_view function;  ///< "glColorTableSGI", or the name of the slot.
    std::string_view slot;      ///< "ColorTable"
    EntryKind entry;
    std::vector<Value> args;
    bool returnsPointer;
    bool returnsNumber;
    std::function<Value(const std::vector<Value>&)> invoke;
    bool filled = true;  ///< False for a slot that held no function when slotCalls() saw it.

    Value operator()() const { return invoke(args); }
};

inline constexpr size_t kSampleBufferSize = 65536;

/// The exported functions that hand their arguments to a slot unchanged. That is all but glBegin,
/// glFinish, glPolygonOffset, glPolygonOffsetEXT and the two glMultiDrawElements.
std::vector<GlCall> exportedCalls();

/// Every slot that carries a command, called through the tables and with the handle that `route`
/// has at the time of the call.
std::vector<GlCall> slotCalls(const GlxContextHeader& route);

/// For slotCalls(): where the calling thread's commands go. It has a current context.
const GlxContextHeader& currentRoute();

}  // namespace qor::test
