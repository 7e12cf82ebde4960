#include "direct/x_font.h"

#include <cstdint>

#include "base/checked_size.h"
#include "base/heap.h"
#include "wire/request.h"

namespace qor {
namespace {

/// Each reply of the series holds a length, this header and a bitmap. A length of 0 ends it.
struct GlyphHeader {
    int16_t leftBearing;
    int16_t unused1;
    int16_t advance;
    int16_t unused2;
    int16_t descent;
    int16_t unused3[3];
    int32_t height;
    int32_t width;
    uint32_t hasBitmap;
};
constexpr std::size_t kBitmapOffset = sizeof(uint32_t) + sizeof(GlyphHeader);
static_assert(kBitmapOffset == 32);

/// The most significant bit first, and rows padded to words.
constexpr PixelStoreMode kGlyphLayout{.alignment = kWordSize};

CheckedSize bitmapSizeOf(const GlyphHeader& glyph) {
    constexpr int64_t kBitsPerWord = 32;
    if (glyph.width < 0) return -1;
    return CheckedSize((glyph.width + kBitsPerWord - 1) / kBitsPerWord) * kWordSize * glyph.height;
}

void setUnpackModes(const GlxContextHeader& target, const PixelStoreMode& modes) {
    const auto set = [&](GLenum name, GLint value) {
        callSlot<&ProcTable::PixelStorei>(target, name, value);
    };
    set(GL_UNPACK_SWAP_BYTES, modes.swapBytes);
    set(GL_UNPACK_LSB_FIRST, modes.lsbFirst);
    set(GL_UNPACK_ROW_LENGTH, modes.rowLength);
    set(GL_UNPACK_SKIP_ROWS, modes.skipRows);
    set(GL_UNPACK_SKIP_PIXELS, modes.skipPixels);
    set(GL_UNPACK_ALIGNMENT, modes.alignment);
}

enum class Outcome { Compiled, Malformed, OutOfMemory };

/// Reads the rest of a record of `length` bytes. Builds nothing when it fails.
Outcome compileGlyph(const GlxContextHeader& target, GLuint list, Reply& reply, uint32_t length) {
    const auto glyph = length >= kBitmapOffset ? reply.read<GlyphHeader>() : std::nullopt;
    if (!glyph || length - kBitmapOffset > reply.remaining()) return Outcome::Malformed;

    const CheckedSize size = glyph->hasBitmap ? bitmapSizeOf(*glyph) : 0;
    if (!size.atMost(length - kBitmapOffset)) return Outcome::Malformed;
    const HeapPtr<std::byte[]> bitmap = allocateBytes(size.value());
    if (!bitmap) return Outcome::OutOfMemory;
    if (!reply.read({bitmap.get(), size.value()})) return Outcome::Malformed;

    callSlot<&ProcTable::NewList>(target, list, GL_COMPILE);
    if (glyph->hasBitmap) {
        callSlot<&ProcTable::Bitmap>(target, glyph->width, glyph->height, -glyph->leftBearing,
                                     glyph->descent, glyph->advance, 0,
                                     reinterpret_cast<const GLubyte*>(bitmap.get()));
    }
    callSlot<&ProcTable::EndList>(target);
    return Outcome::Compiled;
}

/// The reply behind the last glyph ends the series whatever it says: no further one will come, and
/// the next list is not the font's.
Outcome compileSeries(const GlxClientContext& context, GLuint listBase, int count,
                      Request& request) {
    Outcome outcome = Outcome::Compiled;
    for (int glyph = 0;; ++glyph) {
        Reply reply = request.awaitReply();
        const uint32_t length = reply.read<uint32_t>().value_or(0);
        if (length == 0 || glyph >= count) return outcome;
        if (outcome != Outcome::Compiled) continue;
        // The route may have changed with an event that came before the reply.
        outcome = compileGlyph(*context.route, listBase + glyph, reply, length);
    }
}

Request __glXRequestDirectGlyphInfo(const GlxClientContext& context, Font font, int first,
                                    int count) {
    return {connectionOf(context),
            GlxRequest::VendorPrivateWithReply,
            {VendorCode::GetFontGlyphs, context.contextTag,
             Word::packing(static_cast<uint8_t>(context.screen)), font, first, count, 0, 0}};
}

}  // namespace

bool glxcdUseXFont(GlxClientContext& context, Font font, int first, int count, int listBase) {
    const PixelStoreMode applicationModes = context.primaryScreenContext->clientState.unpackStore;
    // Xlib lets go of its lock while it waits, and always waits for the latest request. So no other
    // thread may send one during the series, and only XLockDisplay keeps the program's threads out:
    // waiting for the replies by their sequence number would take the connection's own queue of
    // replies, which Xlib keeps to itself. So this is the one GLX call that waits under
    // XLockDisplay, and beside a thread that reads an earlier error of its own meanwhile, it waits
    // as long as a program that held the lock itself would.
    const ExclusiveDisplay exclusive(context.currentDisplay);
    Request request = __glXRequestDirectGlyphInfo(context, font, first, count);
    setUnpackModes(*context.route, kGlyphLayout);
    const Outcome outcome = compileSeries(context, listBase, count, request);
    setUnpackModes(*context.route, applicationModes);
    return outcome != Outcome::OutOfMemory;
}

}  // namespace qor
