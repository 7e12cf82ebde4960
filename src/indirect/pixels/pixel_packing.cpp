/*
 * Copies images between the caller's layout, as the pixel-store modes describe it, and the layouts
 * used on the wire. On the way out, bitmaps are converted row by row and other images go through
 * pvglFillRows(), which also swaps bytes. On the way in, a Transfer pairs the two layouts and
 * visits either rows or the longest gapless runs.
 */
#include "indirect/pixels/pixel_packing.h"

#include <algorithm>
#include <cstring>

#include "indirect/pixels/bitmap_rows.h"
#include "indirect/pixels/byte_swap.h"
#include "indirect/pixels/pixel_format.h"

namespace qor {
namespace {

/// One image in two layouts. Its visitors are called with a source and a destination address.
struct Transfer {
    const std::byte* source;
    ImageLayout from;
    std::byte* destination;
    ImageLayout to;

    template <typename Visitor>
    void forEachRow(Visitor visit) const {
        // The counts come from `from` alone, which works because both layouts are built from the
        // same shape.
        forEachStart(from.slices, from.rows, visit);
    }

    /// Visits the longest runs of bytes that have no gap on either side, each with its size.
    template <typename Visitor>
    void forEachRun(Visitor visit) const {
        const bool wholeSlices = from.hasContiguousSlices() && to.hasContiguousSlices();
        // A whole image gets one visit whatever its slice count, so an image of no slices is
        // excluded here to get no visit at all.
        const bool wholeImage = from.slices > 0 && from.isContiguous() && to.isContiguous();
        // With 2 slices of 4 rows of 12 bytes, this makes 8 visits of 12 bytes, 2 of 48 or 1 of
        // 96.
        const std::size_t size =
            from.rowSize * (wholeSlices ? from.rows : 1) * (wholeImage ? from.slices : 1);
        forEachStart(wholeImage ? 1 : from.slices, wholeSlices ? 1 : from.rows,
                     [&](const std::byte* in, std::byte* out) { visit(in, out, size); });
    }

    template <typename Visitor>
    void forEachStart(std::size_t slices, std::size_t rows, Visitor visit) const {
        for (std::size_t slice = 0; slice < slices; ++slice) {
            for (std::size_t row = 0; row < rows; ++row) {
                visit(source + from.offsetOf(slice, row), destination + to.offsetOf(slice, row));
            }
        }
    }
};

void copyRun(const std::byte* from, std::byte* to, std::size_t size) {
    std::memcpy(to, from, size);
}

BitmapRow bitmapRowOf(const ImageLayout& client, const PixelStoreMode& modes) {
    return {client.rowBits, client.firstBit, modes.lsbFirst};
}

/// The size of the elements whose bytes have to be reversed, or 0.
unsigned swappedElementSize(const PixelStoreMode& unpack, const ImageShape& shape) {
    // Single bytes have no order to reverse, and bitmaps, with an element size of 0, drop out by
    // the same test.
    const unsigned size = PixelSize(shape.format, shape.type).elementSize;
    return unpack.swapBytes && size > 1 ? size : 0;
}

}  // namespace

void pvglFillImage(const PixelStoreMode& unpack, const ImageShape& shape, const void* pixels,
                   std::byte* tight) {
    if (shape.type != GL_BITMAP) {
        return pvglFillRows(unpack, shape, pixels, 0, tightRowsOf(shape).count.value(), tight);
    }
    const Transfer transfer{
        static_cast<const std::byte*>(pixels), {shape, unpack}, tight, {shape, kTightModes}};
    const BitmapRow row = bitmapRowOf(transfer.from, unpack);
    transfer.forEachRow([&](const std::byte* in, std::byte* out) { FillBitmap(row, in, out); });
    // These bytes count toward the image size but lie behind the last row, so they are cleared
    // lest the buffer's old contents be sent.
    std::fill(tight + transfer.to.extent().value(), tight + pvglImageSize(shape).value(),
              std::byte{0});
}

TightRows tightRowsOf(const ImageShape& shape) {
    const ImageLayout tight(shape, kTightModes);
    // Converting the first factor makes the multiplication a checked one, so that an overflow is
    // not lost in a plain size_t.
    return {tight.rowSize, CheckedSize(tight.slices) * tight.rows};
}

void pvglFillRows(const PixelStoreMode& unpack, const ImageShape& shape, const void* pixels,
                  std::size_t first, std::size_t count, std::byte* to) {
    const ImageLayout from(shape, unpack);
    const unsigned elementSize = swappedElementSize(unpack, shape);
    const auto* source = static_cast<const std::byte*>(pixels);
    // Rows are numbered through all slices: with 4 rows to a slice, row 6 is row 2 of slice 1. An
    // image can therefore be packed in pieces, and `to` advances by the bare row size, which
    // leaves the caller's gaps out.
    for (std::size_t row = first; row < first + count; ++row, to += from.rowSize) {
        const std::byte* in = source + from.offsetOf(row / from.rows, row % from.rows);
        if (elementSize) {
            copySwapped(in, to, from.rowSize, elementSize);
        } else {
            std::memcpy(to, in, from.rowSize);
        }
    }
}

const std::byte* findTightImage(const PixelStoreMode& unpack, const ImageShape& shape,
                                const void* pixels) {
    const ImageLayout layout(shape, unpack);
    // Each of these needs the bytes rewritten: bits may have to move, elements be reversed or gaps
    // be closed.
    if (shape.type == GL_BITMAP || swappedElementSize(unpack, shape) || !layout.isContiguous()) {
        return nullptr;
    }
    // Skipped pixels need no copy; they only move the start.
    return static_cast<const std::byte*>(pixels) + layout.offsetOf(0, 0);
}

void pvglEmptyImage(const PixelStoreMode& pack, const ImageShape& shape, Bytes reply,
                    void* pixels) {
    const Transfer transfer{
        reply.data(), {shape, kReplyModes}, static_cast<std::byte*>(pixels), {shape, pack}};
    // The test comes before the first write, and asks only for bytes up to the last pixel, not for
    // padding behind it.
    if (!transfer.from.extent().atMost(reply.size())) return;
    if (shape.type == GL_BITMAP) {
        const BitmapRow row = bitmapRowOf(transfer.to, pack);
        transfer.forEachRow(
            [&](const std::byte* in, std::byte* out) { EmptyBitmap(row, in, out); });
    } else {
        // A run never spans a gap in the caller's memory, so bytes between rows or slices keep
        // their values.
        transfer.forEachRun(copyRun);
    }
}

}  // namespace qor
