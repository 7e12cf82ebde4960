// Gathers separate arrays into packed vertices.
#pragma once

#include <cstddef>

#include "glcore/client_state.h"
#include "state/element_sequence.h"

namespace qor {

/// A packed vertex holds one element of each array, in the order in which the arrays were added,
/// each followed by zeros up to a multiple of 4 bytes.
class VertexPacker {
public:
    /// `array` lies in client memory, and outlives this object.
    void add(const ClientArray& array);

    std::size_t vertexSize() const { return vertexSize_; }

    /// Writes one vertex for each of `elements` and returns the address behind the last.
    std::byte* fillVertexData(std::byte* to, const ElementSequence& elements) const;

private:
    const ClientArray* arrays_[kClientArrayCount];
    unsigned arrayCount_ = 0;
    std::size_t vertexSize_ = 0;
};

}  // namespace qor
