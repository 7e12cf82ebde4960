// The calls that give a vertex together with its attributes. The protocol has no commands for them,
// so each goes as the commands that it is named after.

#include <cstddef>
#include <tuple>
#include <utility>

#include "indirect/commands/commands.h"
#include "indirect/indirect_tables.h"

namespace qor {
namespace {

// Takes the argument types from the slot's own signature, leaving out the context. Vertex3f yields
// the indices 0, 1 and 2; Vertex3fv yields 0 alone, for its pointer.
template <typename... Args>
constexpr auto argumentIndices(void (*PrimTable::*)(OglContext*, Args...)) {
    return std::index_sequence_for<Args...>();
}

/// Calls each slot with as many of the arguments, from `First` on, as it takes.
template <std::size_t First, auto Slot, auto... LaterSlots, typename Tuple>
void callInTurn(OglContext* gc, const Tuple& arguments) {
    constexpr auto kIndices = argumentIndices(Slot);
    // Shifts the slot's own indices by `First` to find its share of the tuple. The slot is read
    // from the global table at each call, not when the combination is installed, so it must hold
    // an encoder by the time a combination is called.
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        (__glIndirectPrimTable.*Slot)(gc, std::get<First + Index>(arguments)...);
    }
    (kIndices);

    // For Color4ubVertex3fQOR, Color4ub takes arguments 0 to 3 and kNext becomes 4; Vertex3f then
    // takes 4 to 6 and kNext becomes 7, the size of the tuple.
    constexpr std::size_t kNext = First + kIndices.size();
    if constexpr (sizeof...(LaterSlots) > 0) {
        callInTurn<kNext, LaterSlots...>(gc, arguments);
    } else {
        // A component list that takes fewer arguments than the signature gives fails to compile
        // here, instead of leaving the rest unsent. One that takes too many fails earlier, in
        // std::get.
        static_assert(kNext == std::tuple_size_v<Tuple>);
    }
}

// The caller names the slots, and Args come from the type of the slot that this is assigned to. In
// a vector form the tuple holds only the pointers, and the arrays behind them are left to the
// component slots.
template <auto... Slots, typename... Args>
void splitInto(OglContext* gc, Args... args) {
    callInTurn<0, Slots...>(gc, std::tuple(args...));
}

template <auto ScalarSlot, auto VectorSlot>
struct Component {
    static constexpr auto kScalarSlot = ScalarSlot;
    static constexpr auto kVectorSlot = VectorSlot;
};

using R1ui = Component<&PrimTable::ReplacementCodeuiQOR, &PrimTable::ReplacementCodeuivQOR>;
using T2f = Component<&PrimTable::TexCoord2f, &PrimTable::TexCoord2fv>;
using T4f = Component<&PrimTable::TexCoord4f, &PrimTable::TexCoord4fv>;
using C3f = Component<&PrimTable::Color3f, &PrimTable::Color3fv>;
using C4f = Component<&PrimTable::Color4f, &PrimTable::Color4fv>;
using C4ub = Component<&PrimTable::Color4ub, &PrimTable::Color4ubv>;
using N3f = Component<&PrimTable::Normal3f, &PrimTable::Normal3fv>;
using V2f = Component<&PrimTable::Vertex2f, &PrimTable::Vertex2fv>;
using V3f = Component<&PrimTable::Vertex3f, &PrimTable::Vertex3fv>;
using V4f = Component<&PrimTable::Vertex4f, &PrimTable::Vertex4fv>;

// Components must stand in the order of the signature's arguments, and the compiler catches only
// some slips. Swapping T2f and C4ub breaks the vector form, as the pointer types differ, but
// swapping N3f and V3f compiles in both forms and sends the normal as the position.
template <typename... Components>
void installSplit(auto& scalarSlot, auto& vectorSlot) {
    scalarSlot = splitInto<Components::kScalarSlot...>;
    vectorSlot = splitInto<Components::kVectorSlot...>;
}

}  // namespace

// Stores functions and calls no slot, so it may run before or after the component slots are
// filled. Every list here ends with the vertex, since in OpenGL a vertex takes the attributes that
// are current when it is given; one sent later would reach the next vertex.
void installVertexCombinations(PrimTable& table) {
    installSplit<C4ub, V2f>(table.Color4ubVertex2fQOR, table.Color4ubVertex2fvQOR);
    installSplit<C4ub, V3f>(table.Color4ubVertex3fQOR, table.Color4ubVertex3fvQOR);
    installSplit<C3f, V3f>(table.Color3fVertex3fQOR, table.Color3fVertex3fvQOR);
    installSplit<N3f, V3f>(table.Normal3fVertex3fQOR, table.Normal3fVertex3fvQOR);
    installSplit<C4f, N3f, V3f>(table.Color4fNormal3fVertex3fQOR,
                                table.Color4fNormal3fVertex3fvQOR);
    installSplit<T2f, V3f>(table.TexCoord2fVertex3fQOR, table.TexCoord2fVertex3fvQOR);
    installSplit<T4f, V4f>(table.TexCoord4fVertex4fQOR, table.TexCoord4fVertex4fvQOR);
    installSplit<T2f, C4ub, V3f>(table.TexCoord2fColor4ubVertex3fQOR,
                                 table.TexCoord2fColor4ubVertex3fvQOR);
    installSplit<T2f, C3f, V3f>(table.TexCoord2fColor3fVertex3fQOR,
                                table.TexCoord2fColor3fVertex3fvQOR);
    installSplit<T2f, N3f, V3f>(table.TexCoord2fNormal3fVertex3fQOR,
                                table.TexCoord2fNormal3fVertex3fvQOR);
    installSplit<T2f, C4f, N3f, V3f>(table.TexCoord2fColor4fNormal3fVertex3fQOR,
                                     table.TexCoord2fColor4fNormal3fVertex3fvQOR);
    installSplit<T4f, C4f, N3f, V4f>(table.TexCoord4fColor4fNormal3fVertex4fQOR,
                                     table.TexCoord4fColor4fNormal3fVertex4fvQOR);
    installSplit<R1ui, V3f>(table.ReplacementCodeuiVertex3fQOR,
                            table.ReplacementCodeuiVertex3fvQOR);
    installSplit<R1ui, C4ub, V3f>(table.ReplacementCodeuiColor4ubVertex3fQOR,
                                  table.ReplacementCodeuiColor4ubVertex3fvQOR);
    installSplit<R1ui, C3f, V3f>(table.ReplacementCodeuiColor3fVertex3fQOR,
                                 table.ReplacementCodeuiColor3fVertex3fvQOR);
    installSplit<R1ui, N3f, V3f>(table.ReplacementCodeuiNormal3fVertex3fQOR,
                                 table.ReplacementCodeuiNormal3fVertex3fvQOR);
    installSplit<R1ui, C4f, N3f, V3f>(table.ReplacementCodeuiColor4fNormal3fVertex3fQOR,
                                      table.ReplacementCodeuiColor4fNormal3fVertex3fvQOR);
    installSplit<R1ui, T2f, V3f>(table.ReplacementCodeuiTexCoord2fVertex3fQOR,
                                 table.ReplacementCodeuiTexCoord2fVertex3fvQOR);
    installSplit<R1ui, T2f, N3f, V3f>(table.ReplacementCodeuiTexCoord2fNormal3fVertex3fQOR,
                                      table.ReplacementCodeuiTexCoord2fNormal3fVertex3fvQOR);
    // The scalar form splits 1 + 2 + 4 + 3 + 3 = 13 arguments, the vector form five pointers.
    installSplit<R1ui, T2f, C4f, N3f, V3f>(
        table.ReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fQOR,
        table.ReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fvQOR);
}

}  // namespace qor
