#pragma once

#include <GL/gl.h>

#include <cstddef>

namespace qor {

/// The client's copies of the buffer objects that are mapped. The table and the copies come from
/// malloc, and destroyRenderingRecord() frees what is left of them.
struct MapBufferTable {
    static constexpr std::size_t kSlotCount = 1024;

    struct Slot {
        std::byte* copy;  ///< Null when nothing is mapped.
        std::size_t size;
    };

    /// Names that differ by a multiple of kSlotCount share a slot.
    Slot& slotOf(GLuint buffer) { return slots[buffer % kSlotCount]; }

    Slot slots[kSlotCount];
};

}  // namespace qor
