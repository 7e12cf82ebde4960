// What the two files of exported gl functions share: the call through one slot, and which of the
// two files builds which function.
//
// The per-vertex functions (vertex_entry_points.cpp) are built as position-dependent code. Each
// finds the three variables at addresses that the dynamic linker writes into the code itself, so a
// vertex costs three loads and a jump. The global offset table of position-independent code would
// add a dependent load for each variable. The dynamic linker resolves those addresses as it does
// the offset table: to the program's copy of a variable where the program has one, so the library,
// the program and every module share one copy. They are marked hot, as are their thread-dispatch
// twins (context/vertex_thread_dispatch.cpp), which are built the same way: the linker puts the hot
// text of all files together ahead of the rest, so a vertex runs through one small region of code.
//
// The rest (entry_points.cpp) is ordinary position-independent code.
#pragma once

#include "dispatch/dispatch_variables.h"
#include "dispatch/per_vertex.h"

namespace qor {
namespace {

template <typename Table>
[[gnu::always_inline]] inline const Table& currentTable() {
    if constexpr (std::is_same_v<Table, ProcTable>) {
        return *curProcTablePtr.load(std::memory_order_acquire);
    } else {
        return *qorOglCurPrimTablePtr.load(std::memory_order_acquire);
    }
}

/// Passes the current handle and `args` to `slot` of the current table, by a tail call.
template <typename Table, typename Function, typename... Args>
[[gnu::always_inline]] inline auto dispatch(Function Table::*slot, Args... args) {
    const Table& table = currentTable<Table>();
    return (table.*slot)(qorOglCurrentContext.load(std::memory_order_relaxed), args...);
}

}  // namespace
}  // namespace qor

#define GL_FUNCTION(function, name, result, parameters, arguments) \
    result function parameters { return dispatch GL_AFTER(&GL_TABLE::name, arguments); }

/// Another name for a function of the same file, with its attributes where the compiler can copy
/// them (the compiler that builds the library can, and wants the hot ones copied).
#define GL_ALIAS(otherName, name) extern "C" GL_ALIAS_OF(name) decltype(gl##name) gl##otherName;
#if __has_cpp_attribute(gnu::copy)
#define GL_ALIAS_OF(name) [[gnu::alias("gl" #name), gnu::copy(gl##name)]]
#else
#define GL_ALIAS_OF(name) [[gnu::alias("gl" #name)]]
#endif
