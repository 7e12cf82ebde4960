/*
 * Turns characters of an X font into glyph records with bitmaps. For each character,
 * glyphReplies() asks for the extents, has the glyph drawn into a one-bit pixmap, reads that back
 * and packs the result into a reply. All of this waits in the callback of an Action, so it runs
 * after the real server has handled the client's earlier requests, such as the one that opened the
 * font.
 */
#include "server/glyphs.h"

#include <algorithm>

#include "pxa/xcb_handles.h"

namespace qor::standin {
namespace {

using Extents = xcb_query_text_extents_reply_t;

constexpr size_t kFontOffset = 16;
constexpr size_t kFirstOffset = 20;
constexpr size_t kCountOffset = 24;
constexpr size_t kRecordHeaderSize = 32;
constexpr int32_t kCharactersInAFont = 0x10000;

struct Glyph {
    xcb_font_t font;
    xcb_char2b_t character;
    Extents extents;

    // The size of the ink, not the advance: a left of -1 and a right of 6 give 7 pixels.
    int width() const { return extents.overall_right - extents.overall_left; }
    int height() const { return extents.overall_ascent + extents.overall_descent; }
};

XcbReply<xcb_get_image_reply_t> draw(xcb_connection_t* server, const Glyph& glyph) {
    const xcb_window_t root = firstScreen(server).root;
    const xcb_rectangle_t area{0, 0, uint16_t(glyph.width()), uint16_t(glyph.height())};
    const xcb_pixmap_t pixmap = xcb_generate_id(server);
    const xcb_gcontext_t pen = xcb_generate_id(server);
    xcb_create_pixmap(server, 1, pixmap, root, area.width, area.height);
    xcb_create_gc(server, pen, pixmap, XCB_GC_FONT, &glyph.font);
    // A new pixmap has undefined contents. The foreground of a new graphics context is 0, so this
    // clears it before the ink is set to 1.
    xcb_poly_fill_rectangle(server, pixmap, pen, 1, &area);

    const uint32_t ink = 1;
    const uint8_t textItem[] = {1, 0, glyph.character.byte1, glyph.character.byte2};
    xcb_change_gc(server, pen, XCB_GC_FOREGROUND, &ink);
    // Puts the origin where the leftmost ink falls in column 0 and the topmost in row 0. The text
    // item holds one character, with no shift before it.
    xcb_poly_text_16(server, pixmap, pen, int16_t(-glyph.extents.overall_left),
                     glyph.extents.overall_ascent, sizeof textItem, textItem);

    const auto cookie =
        xcb_get_image(server, XCB_IMAGE_FORMAT_XY_PIXMAP, pixmap, 0, 0, area.width, area.height, 1);
    // Requests are handled in order, so the image has been read by the time these take effect.
    xcb_free_gc(server, pen);
    xcb_free_pixmap(server, pixmap);
    return XcbReply<xcb_get_image_reply_t>(xcb_get_image_reply(server, cookie, nullptr));
}

// Takes bits from the low end and pushes them in from the right: 0xD0 becomes 0x0B.
uint8_t reverseBits(uint8_t byte) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) reversed = reversed << 1 | (byte >> bit & 1);
    return reversed;
}

/// The rows as glBitmap takes them: the bottom one first, the leftmost pixel in the highest bit.
/// The real server has both the other way round, and the same padding.
WireBytes bitmapOf(xcb_connection_t* server, const Glyph& glyph) {
    WireBytes bitmap;
    const auto image = glyph.width() > 0 && glyph.height() > 0 ? draw(server, glyph) : nullptr;
    // No ink, or a failed read, leaves the bitmap empty, and glyphRecord() then treats the glyph
    // as a blank.
    if (!image) return bitmap;
    const uint8_t* rows = xcb_get_image_data(image.get());
    // With rows padded to 4 bytes, a glyph 7 wide and 11 high has 44 bytes of data, so the stride
    // is 4.
    const int stride = xcb_get_image_data_length(image.get()) / glyph.height();
    for (int row = glyph.height() - 1; row >= 0; --row) {
        for (int byte = 0; byte < stride; ++byte) bitmap.u8(reverseBits(rows[row * stride + byte]));
    }
    return bitmap;
}

WireBytes glyphRecord(const Glyph& glyph, const WireBytes& bitmap) {
    const Extents& extents = glyph.extents;
    // Only a bitmap moves the raster position, so a blank has one without pixels.
    const bool hasInk = !bitmap.empty();
    const bool hasBitmap = hasInk || extents.overall_width != 0;
    // The size comes first and includes the header of 4 + 16 + 12 bytes. With 44 bytes of bitmap
    // it is 76.
    return WireBytes()
        .u32(kRecordHeaderSize + bitmap.size())
        .u16(extents.overall_left, extents.overall_right, extents.overall_width,
             extents.overall_ascent, extents.overall_descent, 0, 0, 0)
        .u32(hasInk ? glyph.height() : 0, hasInk ? glyph.width() : 0, hasBitmap)
        .append(bitmap);
}

std::optional<Packets> glyphReplies(xcb_connection_t* server, xcb_font_t font, uint32_t first,
                                    int32_t count) {
    Packets replies;
    for (int32_t i = 0; i < count; ++i) {
        // Only the low 16 bits choose the character, so the one after 0xFFFF is 0.
        const uint32_t code = first + i;
        const xcb_char2b_t character{uint8_t(code >> 8), uint8_t(code)};
        const XcbReply<Extents> extents(xcb_query_text_extents_reply(
            server, xcb_query_text_extents(server, font, 1, &character), nullptr));
        // Gives up the replies made so far, so the client gets the error alone.
        if (!extents) return std::nullopt;
        const Glyph glyph{font, character, *extents};
        replies.push_back(replyPacket({}, glyphRecord(glyph, bitmapOf(server, glyph))));
    }
    // The zero stands where a record has its size, which is never below 32, so it marks the end. A
    // count of zero or less gives just this reply.
    replies.push_back(replyPacket({}, WireBytes().u32(0)));
    return replies;
}

}  // namespace

Action answerGlyphRequest(xcb_connection_t* server, const WireRequest& request) {
    const xcb_font_t font = request.at(kFontOffset);
    const uint32_t first = request.at(kFirstOffset);
    const int32_t count = std::min(request.at<int32_t>(kCountOffset), kCharactersInAFont);
    // Captures by value, the request included, because the callback runs after this function has
    // returned.
    return Action::respond([=] {
        return glyphReplies(server, font, first, count)
            .value_or(Packets{errorPacket(request, XCB_FONT, font)});
    });
}

}  // namespace qor::standin
