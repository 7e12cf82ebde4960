// The layouts that glInterleavedArrays knows.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "state/client_arrays.h"

namespace qor {

/// One array's share of an interleaved vertex.
struct InterleavedField {
    ArrayId kind;
    GLint size;
    GLenum type;

    constexpr std::size_t bytes() const { return size * componentSizeOf(type); }
};

/// The fields follow one another without padding.
struct InterleavedFormat {
    static constexpr std::size_t kMaxFields = 5;

    template <typename... Fields>
    constexpr InterleavedFormat(GLenum formatName, Fields... formatFields)
        : name(formatName),
          vertexSize((formatFields.bytes() + ...)),
          arrays((bitOf(formatFields.kind) | ...)),
          fieldCount(sizeof...(Fields)),
          fieldStorage{formatFields...} {}

    constexpr std::span<const InterleavedField> fields() const {
        return {fieldStorage, fieldCount};
    }

    GLenum name;
    uint32_t vertexSize;
    uint64_t arrays;  ///< Their bits, with texture coordinates on unit 0.
    std::size_t fieldCount;
    InterleavedField fieldStorage[kMaxFields];
};

namespace interleaved {

inline constexpr InterleavedField kR1UI{ArrayId::ReplacementCode, 1, GL_UNSIGNED_INT};
inline constexpr InterleavedField kT2F{ArrayId::TexCoord, 2, GL_FLOAT};
inline constexpr InterleavedField kT4F{ArrayId::TexCoord, 4, GL_FLOAT};
inline constexpr InterleavedField kC4UB{ArrayId::Color, 4, GL_UNSIGNED_BYTE};
inline constexpr InterleavedField kC3F{ArrayId::Color, 3, GL_FLOAT};
inline constexpr InterleavedField kC4F{ArrayId::Color, 4, GL_FLOAT};
inline constexpr InterleavedField kN3F{ArrayId::Normal, 3, GL_FLOAT};
inline constexpr InterleavedField kV2F{ArrayId::Vertex, 2, GL_FLOAT};
inline constexpr InterleavedField kV3F{ArrayId::Vertex, 3, GL_FLOAT};
inline constexpr InterleavedField kV4F{ArrayId::Vertex, 4, GL_FLOAT};

inline constexpr InterleavedFormat kFormats[] = {
    {GL_V2F, kV2F},
    {GL_V3F, kV3F},
    {GL_C4UB_V2F, kC4UB, kV2F},
    {GL_C4UB_V3F, kC4UB, kV3F},
    {GL_C3F_V3F, kC3F, kV3F},
    {GL_N3F_V3F, kN3F, kV3F},
    {GL_C4F_N3F_V3F, kC4F, kN3F, kV3F},
    {GL_T2F_V3F, kT2F, kV3F},
    {GL_T4F_V4F, kT4F, kV4F},
    {GL_T2F_C4UB_V3F, kT2F, kC4UB, kV3F},
    {GL_T2F_C3F_V3F, kT2F, kC3F, kV3F},
    {GL_T2F_N3F_V3F, kT2F, kN3F, kV3F},
    {GL_T2F_C4F_N3F_V3F, kT2F, kC4F, kN3F, kV3F},
    {GL_T4F_C4F_N3F_V4F, kT4F, kC4F, kN3F, kV4F},
    {GL_R1UI_V3F_QOR, kR1UI, kV3F},
    {GL_R1UI_C4UB_V3F_QOR, kR1UI, kC4UB, kV3F},
    {GL_R1UI_C3F_V3F_QOR, kR1UI, kC3F, kV3F},
    {GL_R1UI_N3F_V3F_QOR, kR1UI, kN3F, kV3F},
    {GL_R1UI_C4F_N3F_V3F_QOR, kR1UI, kC4F, kN3F, kV3F},
    {GL_R1UI_T2F_V3F_QOR, kR1UI, kT2F, kV3F},
    {GL_R1UI_T2F_N3F_V3F_QOR, kR1UI, kT2F, kN3F, kV3F},
    {GL_R1UI_T2F_C4F_N3F_V3F_QOR, kR1UI, kT2F, kC4F, kN3F, kV3F},
};

}  // namespace interleaved

/// The row of `name`, or null.
const InterleavedFormat* findInterleavedFormat(GLenum name);

/// The format whose fields are exactly the enabled arrays, or null.
const InterleavedFormat* recognizeInterleavedFormat(const ClientArrayState& state);

/// The array behind a field of the recognised format. Texture coordinates are those of the enabled
/// unit, which need not be the client active one.
inline ArrayId enabledArrayOf(const ClientArrayState& state, const InterleavedField& field) {
    return *ArraysIn(state.enableMask & bitsOf(field.kind)).begin();
}

}  // namespace qor
