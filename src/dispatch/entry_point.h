// What the two files of exported gl functions share: the call through one slot, and which of the
// two files builds which function.
//
// The per-vertex functions (vertex_entry_points.cpp) are built as position-dependent code. Each
// finds the three variables at addresses that the dynamic linker writes into the code itself, so a
// vertex costs three loads and a jump. The global offset table of position-independent code would
// add a dependent load for each variable. The dynamic linker resolves those addresses as it does
// the offset table: to the program's copy of a variable where the program has one, so the library,
// the program and every module share one copy.
//
// The rest (entry_points.cpp) is ordinary position-independent code.
#pragma once

#include "dispatch/dispatch_variables.h"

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

/// Another name for a function of the same file.
#define GL_ALIAS(otherName, name) \
    extern "C" [[gnu::alias("gl" #name)]] decltype(gl##name) gl##otherName;

// GL_PER_VERTEX_PROC(name) and GL_PER_VERTEX_PRIM(name) are 1 for a command of that table whose
// exported function is per-vertex, else 0: every PrimTable command but those marked here, and of
// the ProcTable End alone. (glBegin is written out in vertex_entry_points.cpp.)
#define GL_PER_VERTEX_PROC(name) GL_SECOND_OF(GL_PER_VERTEX_PROC_##name, 0, ~)
#define GL_PER_VERTEX_PRIM(name) GL_SECOND_OF(GL_PER_VERTEX_PRIM_##name, 1, ~)

#define GL_PER_VERTEX_PROC_End ~, 1
#define GL_PER_VERTEX_PRIM_EdgeFlag ~, 0
#define GL_PER_VERTEX_PRIM_EdgeFlagv ~, 0
#define GL_PER_VERTEX_PRIM_Materialf ~, 0
#define GL_PER_VERTEX_PRIM_Materiali ~, 0
#define GL_PER_VERTEX_PRIM_Materialfv ~, 0
#define GL_PER_VERTEX_PRIM_Materialiv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2f ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2d ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2fv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2dv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1f ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1d ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1fv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1dv ~, 0
#define GL_PER_VERTEX_PRIM_EvalPoint1 ~, 0
#define GL_PER_VERTEX_PRIM_EvalPoint2 ~, 0
#define GL_PER_VERTEX_PRIM_CallList ~, 0
#define GL_PER_VERTEX_PRIM_CallLists ~, 0
#define GL_PER_VERTEX_PRIM_ArrayElement ~, 0

// A name marked above expands to "~, flag", which moves the flag into second place.
#define GL_SECOND_OF(...) GL_SECOND_OF_LIST(__VA_ARGS__)
#define GL_SECOND_OF_LIST(first, second, ...) second

/// GL_IF(1, tokens) is the tokens; GL_IF(0, tokens) is nothing.
#define GL_IF(flag, ...) GL_IF_CAT(GL_IF_, flag)(__VA_ARGS__)
#define GL_IF_CAT(a, b) GL_IF_PASTE(a, b)
#define GL_IF_PASTE(a, b) a##b
#define GL_IF_1(...) __VA_ARGS__
#define GL_IF_0(...)
#define GL_NOT(flag) GL_IF_CAT(GL_NOT_, flag)
#define GL_NOT_0 1
#define GL_NOT_1 0
