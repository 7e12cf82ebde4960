// Where the pixels of an image lie, in the application's memory and on the wire alike.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <optional>

#include "base/checked_size.h"
#include "glcore/client_state.h"

namespace qor {

/// An image as the arguments of a GL call describe it. Any values are allowed: an image with a
/// negative dimension, an unknown format or an unknown type is empty.
struct ImageShape {
    GLsizei width;
    GLsizei height;
    GLenum format;
    GLenum type;
    /// Only an image that has one is subject to the modes `imageHeight` and `skipImages`.
    std::optional<GLsizei> depth = std::nullopt;
};

/// The height of a one-dimensional image.
inline constexpr GLsizei kOneRow = 1;

inline constexpr ImageShape kStippleShape{32, 32, GL_COLOR_INDEX, GL_BITMAP};
inline constexpr std::size_t kStippleSize = 32 * 32 / 8;

/// The modes of an image in a render command: no padding and no skips.
inline constexpr PixelStoreMode kTightModes{.alignment = 1};

/// The modes of an image in a reply: every row is padded to a word.
inline constexpr PixelStoreMode kReplyModes{.alignment = 4};

/// The rows of an image under one set of modes. Sizes are in bytes.
struct ImageLayout {
    ImageLayout(const ImageShape& shape, const PixelStoreMode& modes);

    /// The distance from the image's address to the first pixel of a row.
    std::size_t offsetOf(std::size_t slice, std::size_t row) const {
        return (start + sliceStride * slice + rowStride * row).value();
    }

    /// The distance from the image's address to the end of its last pixel.
    CheckedSize extent() const;

    /// Whether an image at `address` lies within the address space, from its first byte to its
    /// last: its extent neither overflows nor is too far for a pointer to reach, and `address` plus
    /// the extent does not wrap round. An empty image fits anywhere.
    bool fitsAt(const void* address) const;

    /// Whether the pixels of a slice, or of the whole image, follow each other without a gap.
    bool hasContiguousSlices() const;
    bool isContiguous() const;

    std::size_t slices = 0;  ///< 0 for an empty image.
    std::size_t rows = 0;    ///< In each slice.
    std::size_t rowBits = 0;
    std::size_t rowSize = 0;  ///< `rowBits` in whole bytes.
    unsigned firstBit = 0;    ///< The bits that a bitmap skips in the first byte of every row.
    CheckedSize start = 0;
    CheckedSize rowStride = 0;
    CheckedSize sliceStride = 0;
};

/// The bytes of the image in a render command. That is its tight size, except that a bitmap is
/// counted as whole bytes for each component of a row.
CheckedSize pvglImageSize(const ImageShape& shape);

}  // namespace qor
