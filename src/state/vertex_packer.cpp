#include "state/vertex_packer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "base/bytes.h"
#include "state/client_arrays.h"

namespace qor {
namespace {

using Arrays = std::span<const ClientArray* const>;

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

void fillFieldByField(Arrays arrays, std::size_t vertexSize, std::byte* to,
                      const ElementSequence& elements) {
    for (std::size_t done = 0; done < elements.size(); done += kBlockVertices) {
        const auto block = elements.slice(done, std::min(kBlockVertices, elements.size() - done));
        std::byte* field = to + done * vertexSize;
        for (const ClientArray* array : arrays) {
            kFieldCopiers[elementSizeOf(*array)](field, vertexSize, *array, block);
            field += fieldSizeOf(*array);
        }
    }
}

// The usual arrays take a shorter road, vertex by vertex, on which every element is one wide move.
// What that reads too much belongs to the next elements, and what it writes too much is overwritten
// by the next fields. So it cannot serve the last few vertices.

constexpr std::size_t kWideMove = 16;
constexpr std::size_t kOverrunVertices = kWideMove / kFieldAlignment - 1;

bool suitsWideMoves(const ClientArray* array) {
    const std::size_t size = elementSizeOf(*array);
    return size <= kWideMove && size % kFieldAlignment == 0 &&
           size == static_cast<std::size_t>(array->effectiveStride);
}

template <std::size_t... Index>
void fillByWideMoves(Arrays arrays, std::byte* to, std::ptrdiff_t first, std::size_t count) {
    const std::byte* from[] = {elementOf(*arrays[Index], first)...};
    const std::size_t sizes[] = {elementSizeOf(*arrays[Index])...};
    const auto move = [&to](const std::byte*& element, std::size_t size) {
        std::memcpy(to, element, kWideMove);
        to += size;
        element += size;
    };
#pragma GCC unroll 2
    for (; count > 0; --count) (move(from[Index], sizes[Index]), ...);
}

/// By the number of arrays, from one.
constexpr std::array kWideFillers{&fillByWideMoves<0>, &fillByWideMoves<0, 1>,
                                  &fillByWideMoves<0, 1, 2>, &fillByWideMoves<0, 1, 2, 3>};

/// Returns how many vertices it has filled, which may be none.
std::size_t fillLeadingVertices(Arrays arrays, std::byte* to, const ElementSequence& elements) {
    const std::optional<std::ptrdiff_t> first = elements.rangeStart();
    if (!first || elements.size() <= kOverrunVertices) return 0;
    if (arrays.empty() || arrays.size() > kWideFillers.size()) return 0;
    if (!std::ranges::all_of(arrays, suitsWideMoves)) return 0;

    const std::size_t count = elements.size() - kOverrunVertices;
    kWideFillers[arrays.size() - 1](arrays, to, *first, count);
    return count;
}

}  // namespace

void VertexPacker::add(const ClientArray& array) {
    arrays_[arrayCount_++] = &array;
    vertexSize_ += fieldSizeOf(array);
}

std::byte* VertexPacker::fillVertexData(std::byte* to, const ElementSequence& elements) const {
    const Arrays arrays(arrays_, arrayCount_);
    const std::size_t done = fillLeadingVertices(arrays, to, elements);
    fillFieldByField(arrays, vertexSize_, to + done * vertexSize_,
                     elements.slice(done, elements.size() - done));
    return to + elements.size() * vertexSize_;
}

}  // namespace qor
