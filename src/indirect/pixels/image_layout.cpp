/*
 * Works out where each row of an image starts and how far the image reaches, from its shape and
 * one set of pixel modes. The constructor does all the sums, in bits at first because a bitmap's
 * pixels are smaller than a byte. The other members only read its results, and pvglImageSize()
 * reuses them with tight modes.
 */
#include "indirect/pixels/image_layout.h"

#include <climits>
#include <cstdint>

#include "base/bytes.h"
#include "indirect/pixels/pixel_format.h"

namespace qor {
namespace {

std::size_t bitsPerPixel(const ImageShape& shape) {
    const PixelGroup group = PixelSize(shape.format, shape.type);
    return shape.type == GL_BITMAP ? group.elements : group.size() * CHAR_BIT;
}

std::size_t bytesForBits(std::size_t bits) { return roundUp(bits, CHAR_BIT) / CHAR_BIT; }

// A mode of 0 means that the image's own dimension counts.
GLint modeOr(GLint mode, GLsizei fallback) { return mode > 0 ? mode : fallback; }

}  // namespace

ImageLayout::ImageLayout(const ImageShape& shape, const PixelStoreMode& modes) {
    const std::size_t pixelBits = bitsPerPixel(shape);
    const GLsizei depth = shape.depth.value_or(1);
    // The fields keep their zeros, and `slices == 0` marks the image as empty.
    if (shape.width <= 0 || shape.height <= 0 || depth <= 0 || pixelBits == 0) return;

    // One row stays far below 64 bits. Whatever multiplies rows is checked.
    slices = depth;
    rows = shape.height;
    rowBits = pixelBits * shape.width;
    rowSize = bytesForBits(rowBits);
    rowStride =
        roundUp(bytesForBits(pixelBits * modeOr(modes.rowLength, shape.width)), modes.alignment);

    // A bitmap that skips 10 pixels starts 1 byte and 2 bits in.
    const std::size_t skippedBits = pixelBits * modes.skipPixels;
    firstBit = skippedBits % CHAR_BIT;
    start = rowStride * modes.skipRows + skippedBits / CHAR_BIT;
    if (shape.depth) {
        sliceStride = rowStride * modeOr(modes.imageHeight, shape.height);
        start = start + sliceStride * modes.skipImages;
    }
}

CheckedSize ImageLayout::extent() const {
    // Without this, `slices - 1` would wrap round.
    if (slices == 0) return 0;
    // The last row counts without its padding: two rows of 9 bytes, 12 apart, reach 21.
    return CheckedSize(offsetOf(slices - 1, rows - 1)) + bytesForBits(firstBit + rowBits);
}

bool ImageLayout::fitsAt(const void* address) const {
    const CheckedSize size = extent();
    return size.atMost(PTRDIFF_MAX) &&
           size.value() <= UINTPTR_MAX - reinterpret_cast<std::uintptr_t>(address);
}

bool ImageLayout::hasContiguousSlices() const { return rows <= 1 || rowStride.value() == rowSize; }

bool ImageLayout::isContiguous() const {
    return hasContiguousSlices() &&
           (slices <= 1 || sliceStride.value() == (CheckedSize(rowSize) * rows).value());
}

CheckedSize pvglImageSize(const ImageShape& shape) {
    if (shape.type != GL_BITMAP) return ImageLayout(shape, kTightModes).extent();
    // Each component is a bit plane of its own: 10 GL_RGB pixels take 3 times 2 bytes a row, not
    // 30 bits in 4.
    ImageShape plane = shape;
    plane.format = GL_COLOR_INDEX;
    return ImageLayout(plane, kTightModes).extent() * componentsOf(shape.format);
}

}  // namespace qor
