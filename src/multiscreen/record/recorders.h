// The recorders and replay functions that are made from a template and a row of opcodes.def.
#pragma once

#include "indirect/parameter_counts.h"
#include "multiscreen/record/argument_rules.h"
#include "multiscreen/record/arrays/vertex_batches.h"
#include "multiscreen/record/gate.h"
#include "multiscreen/record/special_replays.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

/// Finds a slot by its name alone: `&BothTables::Vertex3f` is `&PrimTable::Vertex3f`.
struct BothTables : ProcTable, PrimTable {};

/// What replays an entry on the screen `gc`: the function in a slot, or one of the library's.
template <auto Action>
auto functionOf(const OglContext& gc) {
    if constexpr (std::is_member_pointer_v<decltype(Action)>) {
        return slotOf<Action>(gc);
    } else {
        return Action;
    }
}

template <Opcode Code, auto Action, Gate Kind, typename Rule,
          typename Function = decltype(functionOf<Action>(OglContext()))>
struct EntryFunctions;

template <Opcode Code, auto Action, Gate Kind, typename Rule, typename Result, typename... Args>
struct EntryFunctions<Code, Action, Kind, Rule, Result (*)(OglContext*, Args...)> {
    using Packing = typename Rule::template Packing<Args...>;

    static void record(OglContext* gc, Args... args) { Rule::record(gc, Code, args...); }

    static void replay(OglContext* gc, const std::byte* entry) {
        if (admits<Kind, Action>(*gc, entry)) Packing::call(functionOf<Action>(*gc), gc, entry);
    }
};

template <Opcode Code>
struct Entry;

#define XI_ENTRY(name, action, gate, ...)                                                \
    template <>                                                                          \
    struct Entry<Opcode::name> {                                                         \
        using Functions = EntryFunctions<Opcode::name, action, Gate::gate, __VA_ARGS__>; \
    };
#define XI_COMMAND(name, gate, ...) XI_ENTRY(name, &BothTables::name, gate, __VA_ARGS__)
#define XI_SPECIAL(name, gate, ...) XI_ENTRY(name, &xiExe_##name, gate, __VA_ARGS__)
#include "multiscreen/record/opcodes.def"
#undef XI_ENTRY

/// Records one entry as its row says: `xiPut<Opcode::Vertex3fv>(gc, v)`. The handle may be that of
/// any screen of the chain.
template <Opcode Code>
inline constexpr auto xiPut = &Entry<Code>::Functions::record;

template <Opcode Code>
inline constexpr auto xiExe = &Entry<Code>::Functions::replay;

/// The scalar form of a vector command. The packing rule puts its values where the vectors' go.
template <Opcode Code, typename... Args>
void xiPut_Scalars(OglContext* gc, Args... args) {
    using Vectors = typename Entry<Code>::Functions::Packing::Layout;
    static_assert(EntryLayout<Args...>::kLength == Vectors::kLength);
    streamOf(gc).append(Code, args...);
}

/// The vector form of a scalar command, whose pointer leads to the last value.
template <Opcode Code, typename Value>
void xiPut_Pointee(OglContext* gc, const Value* value) {
    xiPut<Code>(gc, load<Value>(value));
}

template <Opcode Code, typename Value>
void xiPut_Pointee(OglContext* gc, GLenum target, GLenum pname, const Value* value) {
    xiPut<Code>(gc, target, pname, load<Value>(value));
}

}  // namespace qor
