/*
 * Builds the three kinds of sequence, each with just the fields that forEach reads for its source.
 * Sizes go through the constructor, which turns a negative count into 0.
 */
#include "state/element_sequence.h"

namespace qor {

ElementSequence ElementSequence::range(GLint first, GLsizei count) {
    ElementSequence sequence(Source::Range, count);
    sequence.first_ = first;
    return sequence;
}

std::optional<ElementSequence> ElementSequence::indexed(GLenum type, const void* indices,
                                                        GLsizei count) {
    ElementSequence sequence(Source::IntIndices, count);
    switch (type) {
        case GL_UNSIGNED_BYTE: sequence.source_ = Source::ByteIndices; break;
        case GL_UNSIGNED_SHORT: sequence.source_ = Source::ShortIndices; break;
        case GL_UNSIGNED_INT: break;
        default: return std::nullopt;
    }
    sequence.indices_ = static_cast<const std::byte*>(indices);
    return sequence;
}

ElementSequence ElementSequence::mesh(GLint first, GLsizei count, GLsizei width) {
    const GLsizei rows = count / width;
    // Ten elements in rows of 4 make 2 full rows and (2 - 1) * 4 = 4 pairs, so 8 vertices: 0, 4,
    // 1, 5, 2, 6, 3, 7 when `first` is 0. Fewer than two full rows give an empty sequence.
    ElementSequence sequence(Source::Mesh, (rows - 1) * width);
    sequence.size_ *= 2;
    sequence.first_ = first;
    sequence.width_ = width;
    return sequence;
}

bool ElementSequence::isMissing() const {
    return source_ != Source::Range && source_ != Source::Mesh && size_ > 0 && !indices_;
}

}  // namespace qor
