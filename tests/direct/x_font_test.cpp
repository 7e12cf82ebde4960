// glXUseXFont on a direct context, against scripted glyphs.

#include "tracing/tracing_fixture.h"

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"

namespace qor::test {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Font kFont = 0x1234;
constexpr int kListBase = 100;

/// With a left bearing of 2, an advance of 7 and a descent of 3.
WireBytes glyph(int width, int height, const WireBytes& bitmap) {
    // The length word counts itself: 4 bytes, then 16 of metrics and 12 for height, width and the
    // bitmap flag make 32. A glyph with 8 bytes of bitmap therefore says 40.
    return WireBytes()
        .u32(32 + bitmap.size())
        .u16(2, 0, 7, 0, 3, 0, 0, 0)
        .u32(height, width, !bitmap.empty())
        .append(bitmap);
}

class DirectFont : public TracingTest {
protected:
    void SetUp() override { start(); }

    /// The commands that the records lead to, but for those that set pixel-store modes, when
    /// `askedFor` glyphs are asked for: as many as there are records, unless it says otherwise.
    std::vector<Call> listsFrom(const std::vector<WireBytes>& records,
                                std::optional<int> askedFor = std::nullopt) {
        // Each record travels in a reply of its own, and a reply holding a single zero word ends
        // the series. The lambda copies the records because it runs later, when the request
        // arrives.
        server().onVendor(glx::kGlyphs, Action::respond([=] {
                              standin::Packets replies;
                              for (const WireBytes& record : records) {
                                  replies.push_back(standin::replyPacket({}, record));
                              }
                              replies.push_back(standin::replyPacket({}, WireBytes().u32(0)));
                              return replies;
                          }));
        return listsFromServer(askedFor.value_or(static_cast<int>(records.size())));
    }

    std::vector<Call> listsFromServer(int count) {
        glXUseXFont(kFont, 'A', count, kListBase);
        std::vector<Call> calls = takeCommands();
        std::erase_if(calls, [](const Call& call) { return call.name == "PixelStorei"; });
        return calls;
    }

    /// The unpack modes that a glyph depends on.
    static auto modesOf(const Call& call) {
        // This reads the context's state as it is now, not as it was when the call was recorded.
        // To learn the modes during a call, use it from a hook on that call.
        const PixelStoreMode& modes = call.gc->clientState->unpackStore;
        return std::vector<int>{modes.swapBytes, modes.lsbFirst,   modes.rowLength,
                                modes.skipRows,  modes.skipPixels, modes.alignment};
    }
};

TEST_F(DirectFont, CompilesOneListPerGlyph) {
    // A row of 9 pixels needs 2 bytes and is padded to 4, so two rows take 8.
    const WireBytes rows = WireBytes().u8(0xF0, 1, 2, 3, 0x0F, 4, 5, 6);
    // Argument 6 of glBitmap is the pointer to the pixels. Their bytes must be copied during the
    // call to be compared afterwards.
    tracing::keepData("Bitmap", 6, rows.size());

    // The second glyph has no bitmap, yet it still gets a list, an empty one.
    const std::vector<Call> calls = listsFrom({glyph(9, 2, rows), glyph(0, 0, {})});

    ASSERT_THAT(calls,
                ElementsAre(isCall("NewList", {kListBase, GL_COMPILE}), isNamed("Bitmap"),
                            isCall("EndList"), isCall("NewList", {kListBase + 1, GL_COMPILE}),
                            isCall("EndList")));
    // The left bearing of 2 becomes an x origin of -2, the descent of 3 the y origin, and the
    // advance of 7 the x move.
    EXPECT_THAT(calls[1].args, ElementsAre(9, 2, -2, 3, 7, 0, _));
    EXPECT_EQ(WireBytes(calls[1].data), rows);
    EXPECT_THAT(takeLog(),
                ElementsAre(glxRequest(glx::kVendorPrivateWithReply,
                                       WireBytes().u32(glx::kGlyphs, 0, 0, kFont, 'A', 2, 0, 0))));
}

TEST_F(DirectFont, TheApplicationsUnpackModesAreSetAsideAndComeBackEvenAfterAnError) {
    // All six values differ from those that the glyph needs, so a mode that is not set aside, or
    // not restored, shows up below.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 30);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 5);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 6);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // Any recorded call will do, as it is only a way to reach the context's state at the end.
    const Call anyCall = takeCommands().back();
    std::vector<int> modesForBitmap;
    tracing::onCall("Bitmap", [&](Call& call) { modesForBitmap = modesOf(call); });

    // No glyphs are scripted yet, so the server answers with an error and no list is begun.
    EXPECT_THAT(listsFromServer(2), IsEmpty());
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadFont));
    listsFrom({glyph(1, 1, WireBytes().u32(1))});

    EXPECT_THAT(modesForBitmap, ElementsAre(0, 0, 0, 0, 0, 4));
    EXPECT_THAT(modesOf(anyCall), ElementsAre(1, 1, 30, 5, 6, 2));
}

TEST_F(DirectFont, AMalformedGlyphEndsTheListsAndTheRestIsDrained) {
    const WireBytes row = WireBytes().u32(1);
    const WireBytes good = glyph(32, 1, row);
    // The good glyph needs exactly one 4-byte row, and each case breaks one rule. A width of 33
    // needs 8 bytes a row where 4 are present. The bitmap beyond the record has its 8 bytes in the
    // reply, but the length word covers only 4 of them. A width of 2^30 makes rows of 2^27 bytes,
    // and 32 of those come to 2^32, which is 0 in 32 bits.
    const std::pair<const char*, WireBytes> cases[] = {
        {"shorter than its length word", WireBytes().u32(2)},
        {"shorter than its header", WireBytes(good).set(0, 31)},
        {"a reply shorter than the header", good.slice(0, 16)},
        {"longer than its reply", WireBytes(good).set(0, 0xFFFFFFF0)},
        {"too few rows", glyph(32, 2, row)},
        {"rows too short", glyph(33, 1, row)},
        {"a bitmap beyond the record", WireBytes(glyph(32, 2, row)).u32(1)},
        {"a negative width", glyph(-1, 1, row)},
        {"a negative height", glyph(1, -1, row)},
        {"a size that wraps", glyph(1 << 30, 32, row)},
    };
    for (const auto& [fault, record] : cases) {
        // Only the first glyph is compiled. The good one after the fault is not, but its reply and
        // the closing one must still be read.
        EXPECT_THAT(listsFrom({good, record, good}),
                    ElementsAre(isNamed("NewList"), isNamed("Bitmap"), isNamed("EndList")))
            << fault;
        EXPECT_THAT(errors.take(display), IsEmpty()) << "a round trip, so still in step";
    }
}

TEST_F(DirectFont, KeepsNoMoreGlyphsThanAskedForNorAnyGlyphBeyondASaneSize) {
    const WireBytes good = glyph(32, 1, WireBytes().u32(1));
    // 4,096 pixels wide and 2,100 high: more than a client keeps of one glyph.
    constexpr int kHugeRowSize = 4096 / 8;
    // The record is well formed, with 512 * 2100 = 1,075,200 bytes of bitmap, so only its size can
    // rule it out.
    const WireBytes huge = glyph(4096, 2100, WireBytes().zeros(kHugeRowSize * 2100));
    // Three calls are expected for each glyph, with list numbers running on from the base without
    // a gap.
    const auto listsOf = [](int count) {
        std::vector<testing::Matcher<const Call&>> calls;
        for (int list = 0; list < count; ++list) {
            calls.insert(calls.end(), {isCall("NewList", {kListBase + list, GL_COMPILE}),
                                       isNamed("Bitmap"), isCall("EndList")});
        }
        return calls;
    };
    // Of four glyphs with two asked for, the first two are kept. The huge glyph is not skipped but
    // ends the lists, so the good one after it is not compiled either.
    const struct {
        const char* fault;
        std::vector<WireBytes> records;
        int askedFor;
        int compiled;
    } cases[] = {
        {"more glyphs than asked for", {good, good, good, good}, 2, 2},
        {"a glyph larger than any font's", {good, huge, good}, 3, 1},
    };
    for (const auto& [fault, records, askedFor, compiled] : cases) {
        EXPECT_THAT(listsFrom(records, askedFor), testing::ElementsAreArray(listsOf(compiled)))
            << fault;
        EXPECT_THAT(errors.take(display), IsEmpty()) << "a round trip, so still in step";
    }
}

}  // namespace
}  // namespace qor::test
