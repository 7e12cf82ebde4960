#include "state/vertex_packer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/bytes.h"
#include "state/client_arrays.h"

namespace qor {
namespace {

constexpr std::size_t kFieldAlignment = 4;
constexpr std::size_t kMaxElementSize = 4 * sizeof(GLdouble);

/// The vertices are filled one array at a time, so many at once as stay in the first-level cache.
constexpr std::size_t kBlockVertices = 256;

std::size_t fieldSizeOf(const ClientArray& array) {
    return roundUp(elementSizeOf(array), kFieldAlignment);
}

/// Fills one field of each vertex. With the size a constant, the copy is a move or two.
template <std::size_t ElementSize>
void copyField(std::byte* to, std::size_t vertexSize, ClientArray array,
               const ElementSequence& elements) {
    elements.forEach([=](std::ptrdiff_t element) mutable {
        std::memcpy(to, elementOf(array, element), ElementSize);
        std::memset(to + ElementSize, 0, roundUp(ElementSize, kFieldAlignment) - ElementSize);
        to += vertexSize;
    });
}

template <std::size_t... ElementSizes>
constexpr auto copiersFor() {
    std::array<decltype(&copyField<1>), kMaxElementSize + 1> copiers{};
    ((copiers[ElementSizes] = copyField<ElementSizes>), ...);
    return copiers;
}

/// By element size: one to four components of 1, 2, 4 or 8 bytes.
constexpr auto kFieldCopiers = copiersFor<1, 2, 3, 4, 6, 8, 12, 16, 24, 32>();

}  // namespace

void VertexPacker::add(const ClientArray& array) {
    arrays_[arrayCount_++] = &array;
    vertexSize_ += fieldSizeOf(array);
}

std::byte* VertexPacker::fillVertexData(std::byte* to, const ElementSequence& elements) const {
    for (std::size_t done = 0; done < elements.size(); done += kBlockVertices) {
        const auto block = elements.slice(done, std::min(kBlockVertices, elements.size() - done));
        std::byte* field = to;
        for (const ClientArray* array : std::span(arrays_, arrayCount_)) {
            kFieldCopiers[elementSizeOf(*array)](field, vertexSize_, *array, block);
            field += fieldSizeOf(*array);
        }
        to += block.size() * vertexSize_;
    }
    return to;
}

}  // namespace qor
