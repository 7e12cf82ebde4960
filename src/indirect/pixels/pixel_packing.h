// Moves images between the application's memory and the forms that they have on the wire. The
// client applies all pixel-store modes itself, so the server only ever sees those two forms.
#pragma once

#include <cstddef>

#include "base/bytes.h"
#include "base/checked_size.h"
#include "indirect/pixels/image_layout.h"

namespace qor {

/// Packs the image at `pixels` into the pvglImageSize() bytes at `tight`.
void pvglFillImage(const PixelStoreMode& unpack, const ImageShape& shape, const void* pixels,
                   std::byte* tight);

/// The rows of an image in a render command, slice after slice.
struct TightRows {
    std::size_t size;
    CheckedSize count;
};

/// Not for bitmaps, whose rows are padded.
TightRows tightRowsOf(const ImageShape& shape);

/// Packs rows `first` to `first + count` of the image at `pixels`, as tightRowsOf() counts them,
/// to `to`. Not for bitmaps.
void pvglFillRows(const PixelStoreMode& unpack, const ImageShape& shape, const void* pixels,
                  std::size_t first, std::size_t count, std::byte* to);

/// Where the image at `pixels` starts if it needs no packing, or else null.
const std::byte* findTightImage(const PixelStoreMode& unpack, const ImageShape& shape,
                                const void* pixels);

/// Spreads the image in `reply` over the memory at `pixels`, and writes nothing but its pixels.
/// Swapping bytes is left to the server. A reply that is too short writes nothing at all.
void pvglEmptyImage(const PixelStoreMode& pack, const ImageShape& shape, Bytes reply, void* pixels);

}  // namespace qor
