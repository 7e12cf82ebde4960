// The names of the 32 client arrays, for code that treats them all alike.
#pragma once

#include <GL/gl.h>

#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "glcore/client_state.h"

namespace qor {

/// The position of an array's bit in `enableMask` and `bufferObjectMask`.
enum class ArrayId : uint8_t {
    Vertex = 0,
    Normal = 1,
    Color = 2,
    Index = 3,
    TexCoord = 4,  ///< Of unit 0; the other units follow.
    EdgeFlag = 12,
    ReplacementCode = 13,
    Attrib = 14,  ///< Generic attribute 0; the others follow.
    SecondaryColor = 30,
    FogCoord = 31,
};

constexpr unsigned positionOf(ArrayId id) { return static_cast<unsigned>(id); }
constexpr uint64_t bitOf(ArrayId id) { return uint64_t{1} << positionOf(id); }

/// How many arrays there are of a kind.
constexpr unsigned memberCountOf(ArrayId kind) {
    if (kind == ArrayId::TexCoord) return kMaxTextureUnits;
    return kind == ArrayId::Attrib ? kMaxVertexAttribs : 1;
}

/// The array of texture unit or generic attribute `number`.
constexpr ArrayId memberOf(ArrayId kind, unsigned number) {
    return static_cast<ArrayId>(positionOf(kind) + number);
}

/// The bits of all arrays of a kind.
constexpr uint64_t bitsOf(ArrayId kind) {
    return ((uint64_t{1} << memberCountOf(kind)) - 1) << positionOf(kind);
}

/// TexCoord for every texture unit, Attrib for every generic attribute, otherwise `id` itself.
constexpr ArrayId kindOf(ArrayId id) {
    if (positionOf(id) - positionOf(ArrayId::TexCoord) < kMaxTextureUnits) return ArrayId::TexCoord;
    if (positionOf(id) - positionOf(ArrayId::Attrib) < kMaxVertexAttribs) return ArrayId::Attrib;
    return id;
}

/// The texture unit or the attribute index; 0 for an array that is one of a kind.
constexpr unsigned numberOf(ArrayId id) { return positionOf(id) - positionOf(kindOf(id)); }

/// Range-for over the arrays whose bits are set in a mask, lowest first.
class ArraysIn {
public:
    explicit ArraysIn(uint64_t mask) : mask_(mask) {}

    ArraysIn begin() const { return *this; }
    ArraysIn end() const { return ArraysIn(0); }
    ArrayId operator*() const { return static_cast<ArrayId>(std::countr_zero(mask_)); }
    void operator++() { mask_ &= mask_ - 1; }
    bool operator==(const ArraysIn&) const = default;

private:
    uint64_t mask_;
};

/// The array that a command about `kind` means: for texture coordinates, the client active unit's.
constexpr ArrayId selectedArray(const ClientArrayState& state, ArrayId kind) {
    return kind == ArrayId::TexCoord ? memberOf(kind, state.clientActiveTexture) : kind;
}

template <typename State>
requires std::same_as<std::remove_const_t<State>, ClientArrayState>
constexpr auto& arrayOf(State& state, ArrayId id) {
    switch (kindOf(id)) {
        case ArrayId::Vertex: break;
        case ArrayId::Normal: return state.normalArray;
        case ArrayId::Color: return state.colorArray;
        case ArrayId::Index: return state.indexArray;
        case ArrayId::TexCoord: return state.texCoordArrays[numberOf(id)];
        case ArrayId::EdgeFlag: return state.edgeFlagArray;
        case ArrayId::ReplacementCode: return state.replacementCodeArray;
        case ArrayId::Attrib: return state.attribArrays[numberOf(id)];
        case ArrayId::SecondaryColor: return state.secondaryColorArray;
        case ArrayId::FogCoord: return state.fogCoordArray;
    }
    return state.vertexArray;
}

constexpr bool isEnabled(const ClientArrayState& state, ArrayId id) {
    return state.enableMask & bitOf(id);
}

/// The array that glEnableClientState(`name`) means, if any.
std::optional<ArrayId> arrayNamed(const ClientArrayState& state, GLenum name);

/// What a server or a core module calls the array: its enumerant, GL_TEXTUREi for the texture
/// units above 0, and the bare index for a generic attribute.
GLenum identifierOf(ArrayId id);

}  // namespace qor
