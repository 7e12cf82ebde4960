/*
 * Looks up rows of the fixed layout table, by name or by matching the enabled client arrays in
 * kind, size and type.
 */
#include "state/interleaved_formats.h"

#include <algorithm>
#include <bit>

namespace qor {

const InterleavedFormat* findInterleavedFormat(GLenum name) {
    const auto* format = std::ranges::find(interleaved::kFormats, name, &InterleavedFormat::name);
    return format == std::end(interleaved::kFormats) ? nullptr : format;
}

const InterleavedFormat* recognizeInterleavedFormat(const ClientArrayState& state) {
    const uint64_t units = state.enableMask & bitsOf(ArrayId::TexCoord);
    if (std::popcount(units) > 1) return nullptr;
    // The table's masks use unit 0, so with only unit 2 enabled, its bit is traded for that one.
    const uint64_t arrays = (state.enableMask & ~units) | (units ? bitOf(ArrayId::TexCoord) : 0);

    const auto matches = [&state](const InterleavedField& field) {
        const ClientArray& array = arrayOf(state, enabledArrayOf(state, field));
        return array.size == field.size && array.type == field.type;
    };
    for (const InterleavedFormat& format : interleaved::kFormats) {
        // The masks go first: once they are equal, enabledArrayOf finds an enabled array for each
        // field.
        if (format.arrays == arrays && std::ranges::all_of(format.fields(), matches)) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace qor
