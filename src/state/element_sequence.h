// Which array element each vertex of a drawing command is.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <optional>

#include "base/bytes.h"

namespace qor {

/// A view: indices stay where the application has them, and a mesh's are computed as needed.
class ElementSequence {
public:
    /// The elements from `first` on. In all three, a negative count is an empty sequence.
    static ElementSequence range(GLint first, GLsizei count);

    /// Empty when `type` is not a type of indices. They may have any alignment.
    static std::optional<ElementSequence> indexed(GLenum type, const void* indices, GLsizei count);

    /// One strip through a grid of `count` elements in rows of `width`, which is positive: each
    /// element with the one in the next row. An incomplete last row is left out.
    static ElementSequence mesh(GLint first, GLsizei count, GLsizei width);

    std::size_t size() const { return size_; }

    /// Whether the application passed NULL for indices that must be read.
    bool isMissing() const;

    /// The first element, if each of the others follows the one before.
    std::optional<std::ptrdiff_t> rangeStart() const {
        if (source_ != Source::Range) return std::nullopt;
        return first_ + static_cast<std::ptrdiff_t>(start_);
    }

    ElementSequence slice(std::size_t position, std::size_t count) const {
        ElementSequence part = *this;
        part.start_ += position;
        part.size_ = count;
        return part;
    }

    /// Calls `visit(std::ptrdiff_t element)` for each vertex, from a loop made for the source.
    template <typename Visit>
    void forEach(Visit visit) const {
        switch (source_) {
            case Source::Range:
                return walk(visit, [first = first_](std::ptrdiff_t k) { return first + k; });
            case Source::Mesh:
                return walk(visit, [first = first_, width = width_](std::ptrdiff_t k) {
                    return first + k / 2 + k % 2 * width;
                });
            case Source::ByteIndices: return walk(visit, IndexReader<GLubyte>{indices_});
            case Source::ShortIndices: return walk(visit, IndexReader<GLushort>{indices_});
            case Source::IntIndices: return walk(visit, IndexReader<GLuint>{indices_});
        }
    }

private:
    enum class Source { Range, Mesh, ByteIndices, ShortIndices, IntIndices };

    ElementSequence(Source source, GLsizei count) : source_(source), size_(count > 0 ? count : 0) {}

    template <typename Index>
    struct IndexReader {
        const std::byte* indices;

        std::ptrdiff_t operator()(std::size_t k) const {
            return load<Index>(indices + k * sizeof(Index));
        }
    };

    template <typename Visit, typename ElementAt>
    void walk(Visit& visit, ElementAt elementAt) const {
        const auto end = static_cast<std::ptrdiff_t>(start_ + size_);
#pragma GCC unroll 4
        for (auto k = static_cast<std::ptrdiff_t>(start_); k < end; ++k) visit(elementAt(k));
    }

    Source source_;
    std::size_t size_;
    std::size_t start_ = 0;
    std::ptrdiff_t first_ = 0;
    std::ptrdiff_t width_ = 0;
    const std::byte* indices_ = nullptr;
};

/// The primitive that glDrawMeshArraysQOR draws for `meshMode`, if any.
constexpr std::optional<GLenum> stripModeOf(GLenum meshMode) {
    if (meshMode == GL_QUAD_MESH_QOR) return GL_QUAD_STRIP;
    if (meshMode == GL_TRIANGLE_MESH_QOR) return GL_TRIANGLE_STRIP;
    return std::nullopt;
}

constexpr bool isValidMesh(GLsizei count, GLsizei width) { return count >= 0 && width >= 1; }

}  // namespace qor
