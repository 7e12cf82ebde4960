#include "direct/x_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/bytes.h"
#include "base/checked_size.h"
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

/// Room for a glyph's record with the bitmap of a glyph 2,880 pixels square, which no font comes
/// near: a bound on what the server can make the client keep.
constexpr std::size_t kMaxRecordSize = kBitmapOffset + (std::size_t{1} << 20);

enum class Outcome { Compiled, Malformed, OutOfMemory };

/// Compiles the record that `reply` holds, whose length word says it is `length` bytes long.
/// Builds nothing when it is malformed.
Outcome compileGlyph(const GlxClientContext& context, GLuint list, Bytes reply, uint32_t length) {
    if (length < kBitmapOffset || length > reply.size()) return Outcome::Malformed;
    const auto glyph = load<GlyphHeader>(reply.data() + sizeof(uint32_t));
    const CheckedSize size = glyph.hasBitmap ? bitmapSizeOf(glyph) : 0;
    if (!size.atMost(length - kBitmapOffset)) return Outcome::Malformed;

    const GlxContextHeader& target = *context.route;
    callSlot<&ProcTable::NewList>(target, list, GL_COMPILE);
    if (glyph.hasBitmap) {
        callSlot<&ProcTable::Bitmap>(
            target, glyph.width, glyph.height, -glyph.leftBearing, glyph.descent, glyph.advance, 0,
            reinterpret_cast<const GLubyte*>(reply.data() + kBitmapOffset));
    }
    callSlot<&ProcTable::EndList>(target);
    return Outcome::Compiled;
}

/// A reply without a length, or with a length of 0, ends the series, and so does the end of the
/// replies that were kept: the series keeps no more than the glyphs asked for.
Outcome compileSeries(const GlxClientContext& context, GLuint listBase, const ReplySeries& series) {
    GLuint list = listBase;
    for (const ReplySeries::Kept* reply = series.first(); reply; reply = reply->next(), ++list) {
        const Bytes data = reply->data();
        const uint32_t length = data.size() >= sizeof(uint32_t) ? load<uint32_t>(data.data()) : 0;
        if (length == 0) return Outcome::Compiled;
        const Outcome outcome = compileGlyph(context, list, data, length);
        if (outcome != Outcome::Compiled) return outcome;
    }
    return series.outOfMemory() ? Outcome::OutOfMemory : Outcome::Compiled;
}

void askForGlyphs(Request& batch, const GlxClientContext& context, Font font, int first, int count,
                  ReplySeries& glyphs) {
    batch.followWith(
        GlxRequest::VendorPrivateWithReply, {},
        {VendorCode::GetFontGlyphs, context.contextTag,
         Word::packing(static_cast<uint8_t>(context.screen)), font, first, count, 0, 0},
        glyphs);
}

}  // namespace

bool glxcdUseXFont(GlxClientContext& context, Font font, int first, int count, int listBase) {
    const PixelStoreMode applicationModes = context.primaryScreenContext->clientState.unpackStore;
    // All the replies of the series carry the glyph request's number, and Xlib waits only for the
    // latest request of the display, which another thread's may be by the second glyph. So the
    // batch's handler copies every reply of the series as it comes, on whichever thread reads it,
    // and the wait is for the round trip behind it. The lists are compiled once the batch has let
    // go of the display, from the copies: no lock is held while the client waits, and none while
    // it calls GL.
    ReplySeries glyphs(static_cast<std::size_t>(std::max(count, 0)), kMaxRecordSize);
    {
        Request batch(connectionOf(context));
        askForGlyphs(batch, context, font, first, count, glyphs);
        batch.followWithRoundTrip();
        const Reply end = batch.awaitReply();
    }
    setUnpackModes(*context.route, kGlyphLayout);
    const Outcome outcome = compileSeries(context, listBase, glyphs);
    setUnpackModes(*context.route, applicationModes);
    return outcome != Outcome::OutOfMemory;
}

}  // namespace qor
