#include "support/wire_fixture.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

namespace qor::test {
namespace {

using testing::ElementsAre;

using Query = std::function<void(void* memory)>;

constexpr GLenum kType = GL_UNSIGNED_BYTE;
// There are 32 letters, so a reply built from them can hold at most 32 bytes of data.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEF";

/// A reply with the first `size` letters as its data.
Action imageReply(size_t size, int width = 0, int height = 0, int depth = 0) {
    // The size words follow two words of 0. For a compressed image the width word holds the number
    // of bytes instead, as in imageReply(32, 10).
    return Action::reply(WireBytes().u32(0, 0, width, height, depth),
                         WireBytes().raw(kLetters, size));
}

/// What `query` makes of memory that is full of dots, without the dots at its end.
std::string storedBy(const Query& query) {
    // If nothing was stored, find_last_not_of returns npos, and adding 1 makes that 0, so that the
    // whole string is erased and the result is empty. Bytes stored past the expected image would
    // show up as extra characters.
    std::string memory(256, '.');
    query(memory.data());
    return memory.erase(memory.find_last_not_of('.') + 1);
}

/// The sizes of the objects that the tests ask about: images of 3 by 2 pixels, and a compressed
/// image of 10 bytes.
class ImageQueriesTest : public WireTest {
protected:
    void SetUp() override {
        WireTest::SetUp();
        scriptSizes();
    }

    // Tests that restart the server call this again, so that the new one knows the sizes as well.
    void scriptSizes() {
        const StandInServer::Script sizes = valueOfPname({
            {GL_TEXTURE_WIDTH, 3},
            {GL_TEXTURE_HEIGHT, 2},
            {GL_TEXTURE_DEPTH, 1},
            {GL_TEXTURE_COMPRESSED_IMAGE_SIZE, 10},
            {GL_COLOR_TABLE_WIDTH, 3},
            {GL_CONVOLUTION_WIDTH, 3},
            {GL_CONVOLUTION_HEIGHT, 2},
            {GL_HISTOGRAM_WIDTH, 3},
            {GL_DETAIL_TEXTURE_FUNC_POINTS_SGIS, 2},
            {GL_SHARPEN_TEXTURE_FUNC_POINTS_SGIS, 2},
            {GL_TEXTURE_FILTER4_SIZE_SGIS, 4},
        });
        // The same table answers the parameter queries as single requests and, below, in their
        // vendor-private form, since the client's choice depends on the GLX version.
        for (const int opcode : {137, 139, 149, 152, 156}) server().onGlx(opcode, sizes);
        for (const uint32_t vendorCode : {4100, 3, 7}) server().onVendor(vendorCode, sizes);
    }
};

// Each query runs on GLX 1.3, where it is a single request, and on 1.2, where it is a
// vendor-private one. With one pixel skipped and an alignment of 4, the 3 by 2 filter is stored as
// ".abc.efg": the reply pads its rows to 4 bytes too, so "d" is dropped. The column of the
// separable filter follows its row without padding and gives "de". Minmax ignores the skip and
// stores its two values at the start.
TEST_F(ImageQueriesTest, ImagingQueriesTakeTheFormThatTheServerKnows) {
    const struct {
        Query query;
        int opcode;
        uint32_t vendorCode;
        GLboolean reset;
        std::string stored;
    } cases[] = {
        {[](void* to) { glGetColorTable(1, GL_RED, kType, to); }, 147, 4098, 0, ".abc"},
        {[](void* to) { glGetConvolutionFilter(1, GL_RED, kType, to); }, 150, 1, 0, ".abc.efg"},
        {[](void* to) {
             glGetSeparableFilter(1, GL_RED, kType, to, static_cast<char*>(to) + 6, nullptr);
         },
         153, 4, 0, ".abc...de"},
        {[](void* to) { glGetHistogram(1, GL_TRUE, GL_RED, kType, to); }, 154, 5, 1, ".abc"},
        {[](void* to) { glGetMinmax(1, GL_TRUE, GL_RED, kType, to); }, 157, 8, 1, "ab"},
    };
    for (const int minorVersion : {3, 2}) {
        restart({.glxMinorVersion = minorVersion});
        scriptSizes();
        // Swapping changes nothing in images of single bytes, but it must reach the server as the
        // 1 in the first flag byte of the request.
        glPixelStorei(GL_PACK_SWAP_BYTES, GL_TRUE);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 1);
        for (const auto& [query, opcode, vendorCode, reset, stored] : cases) {
            SCOPED_TRACE(testing::Message() << opcode << " on GLX 1." << minorVersion);
            // Both forms get the same reply, so the stored bytes cannot tell which one was used;
            // the check of the request does.
            server().onGlx(opcode, imageReply(8, 3, 2));
            server().onVendor(vendorCode, imageReply(8, 3, 2));
            EXPECT_EQ(storedBy(query), stored);
            WireBytes arguments = WireBytes().u32(1, GL_RED, kType).u8(1, reset, 0, 0);
            // Size queries may come before it, so only the last request is compared. The
            // vendor-private form has one more word of 0 at its end.
            EXPECT_EQ(takeRequests().back(),
                      minorVersion == 3 ? single(opcode, arguments)
                                        : vendorPrivateWithReply(vendorCode, arguments.u32(0)));
        }
    }
}

// The row of 3 bytes is padded to 4 in this reply, so the column starts at "e" and not at "d" as
// with the default vendor.
TEST_F(ImageQueriesTest, OtherServersPadTheRowOfASeparableFilter) {
    restart({.vendor = kOtherVendor});
    scriptSizes();
    server().onGlx(153, imageReply(8, 3, 2));
    EXPECT_EQ(storedBy([](void* to) {
                  glGetSeparableFilter(1, GL_RED, kType, to, static_cast<char*>(to) + 6, nullptr);
              }),
              "abc...ef");
}

// One pixel is skipped in the pack modes, yet each result starts at the first byte. The function
// queries store 16 bytes: 2 points of 2 floats, or 4 floats. Of the rectangles, only the rows in
// the reply are padded to 4 bytes, and the caller gets them without gaps. With 2 samples a row has
// 6 bytes, padded to 8, so "gh" is dropped between "abcdef" and "ijklmn".
TEST_F(ImageQueriesTest, VendorQueriesIgnoreThePackLayout) {
    const WireBytes rectangle = WireBytes().u32(5, 6, 3, 2, GL_RED, kType).u8(1, 0, 0, 0);
    const auto floats = [](void* memory) { return static_cast<GLfloat*>(memory); };
    const struct {
        Query query;
        uint32_t vendorCode;
        WireBytes arguments;
        std::string stored;
    } cases[] = {
        {[&](void* to) { glGetDetailTexFuncSGIS(7, floats(to)); }, 4096,
         WireBytes().u32(7, 0, 0, 0, 0), "abcdefghijklmnop"},
        {[&](void* to) { glGetSharpenTexFuncSGIS(7, floats(to)); }, 4097,
         WireBytes().u32(7, 0, 0, 0, 0), "abcdefghijklmnop"},
        {[&](void* to) { glGetTexFilterFuncSGIS(7, 8, floats(to)); }, 4101,
         WireBytes().u32(7, 8, 0, 0, 0), "abcdefghijklmnop"},
        {[](void* to) { glReadVideoPixelsQOR(5, 6, 3, 2, GL_RED, kType, to); }, 4102, rectangle,
         "abcefg"},
        {[](void* to) { glReadSamplesQOR(5, 6, 3, 2, GL_RED, kType, to); }, 4103, rectangle,
         "abcdefijklmn"},
    };
    server().onGlx(117, Action::reply(WireBytes().u32(0, 1, 2)));  // GL_SAMPLES is 2
    // The swap flag is passed on for the two rectangles only; the function queries send 0 and
    // their floats are stored as they come. The bit order flag is sent as 0 throughout.
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_TRUE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 1);
    for (const auto& [query, vendorCode, arguments, stored] : cases) {
        server().onVendor(vendorCode, imageReply(16));
        EXPECT_EQ(storedBy(query), stored) << vendorCode;
        const WireRequest request = takeRequests().back();
        EXPECT_EQ(request, vendorPrivateWithReply(vendorCode, arguments));
    }
}

// A reply that is shorter than the image it announces stores nothing, not even the part that did
// arrive. glReadPixels goes by the size that the caller asked for and ignores the 9 by 9 of the
// reply. The volume of 2^30 by 2^30 by 16 bytes would wrap to 0 in 64 bits and seem to fit. A
// stipple must have exactly 128 bytes, so 132 are refused too, and a filter of 4 + 5 bytes does
// not fit into a reply of 8.
TEST_F(ImageQueriesTest, RepliesOfTheWrongLengthNeverOverrunTheImage) {
    const Query readPixels = [](void* to) { glReadPixels(0, 0, 3, 2, GL_RED, kType, to); };
    const Query getVolume = [](void* to) { glGetTexImage(GL_TEXTURE_3D, 0, GL_RED, kType, to); };
    const Query getPlane = [](void* to) { glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, kType, to); };
    const Query getCompressed = [](void* to) { glGetCompressedTexImage(GL_TEXTURE_2D, 0, to); };
    const Query getStipple = [](void* to) { glGetPolygonStipple(static_cast<GLubyte*>(to)); };
    const Query getFilters = [](void* to) { glGetSeparableFilter(1, GL_RED, kType, to, to, to); };
    const struct {
        const Query& query;
        int opcode;
        Action reply;
        std::string stored;
    } cases[] = {
        {readPixels, 111, imageReply(32, 9, 9), "abc.efg"},
        {readPixels, 111, imageReply(4), ""},
        {readPixels, 111, imageReply(0), ""},
        // The level has 3 by 2 pixels, and only they are stored of a wider image.
        {getPlane, 135, imageReply(32, 4, 2, 3), "abc.efg"},
        {getPlane, 135, imageReply(32, 2, 8, 3), "ab..ef"},
        {getPlane, 135, imageReply(32, -4, 2), ""},
        {getVolume, 135, imageReply(16, 4, 2, 3), ""},
        {getVolume, 135, imageReply(32, 1 << 30, 1 << 30, 16), ""},
        {getCompressed, 160, imageReply(32, 10), "abcdefghij"},
        {getCompressed, 160, imageReply(8, 10), ""},
        {getCompressed, 160, imageReply(8, -1), ""},
        {getStipple, 128, imageReply(32), ""},
        {getStipple, 128, Action::reply({}, WireBytes().zeros(132)), ""},
        {getFilters, 153, imageReply(8, 4, 5), ""},
    };
    for (const auto& each : cases) {
        server().onGlx(each.opcode, each.reply);
        // The cases are taken by reference, so the address of one gives its index for the message.
        EXPECT_EQ(storedBy(each.query), each.stored) << "case " << &each - cases;
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// A size answer that is not well formed is no answer, as from a server that gives none. One that
/// is well formed but wrong is held to the reply: only what lies within both is stored.
TEST_F(ImageQueriesTest, ADamagedSizeAnswerNeverOverrunsTheImage) {
    const Action level = imageReply(32, 3, 2);
    // The count of 16 matches this data, but a query for one width must not accept it.
    const WireBytes sixteenValues =
        WireBytes().u32(1000, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // A good answer has a count of 1 and its value in the reply itself, with no data behind it. A
    // differing count, surplus data or a negative width makes it invalid. With a width of 2 the
    // two leading pixels of each row are stored, as "ab..ef".
    const struct {
        Action width;
        std::string stored;
    } cases[] = {
        {Action::reply(WireBytes().u32(0, 1, 3)), "abc.efg"},
        {Action::reply(WireBytes().u32(0, 16), sixteenValues), ""},
        {Action::reply(WireBytes().u32(0, 1, 3), WireBytes().u32(3, 3, 3, 3)), ""},
        {Action::reply(WireBytes().u32(0, 2, 3), WireBytes().u32(3)), ""},
        {Action::reply(WireBytes().u32(0, 1, -3)), ""},
        {Action::reply(WireBytes().u32(0, 1, 1 << 30)), ""},
        // Rows 8 pixels apart would leave the caller's 3 by 2 pixels after the first row.
        {Action::reply(WireBytes().u32(0, 1, 8)), "abc"},
        {Action::reply(WireBytes().u32(0, 1, 2)), "ab..ef"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const Action& width = each.width;
        // The name that is asked for is the last word of the request. Only the width is under
        // test; other names get a sound answer of 2, which is the height of the level. The script
        // holds its own copy of the answer.
        server().onGlx(139, [width](const WireRequest& request) {
            if (request.at(request.size() - 4) == GL_TEXTURE_WIDTH) return width;
            return Action::reply(WireBytes().u32(0, 1, 2));
        });
        server().onGlx(135, level);
        EXPECT_EQ(storedBy([](void* to) { glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, kType, to); }),
                  each.stored);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// Only the reply gives these images their size, and none of one that lies beyond the end of the
/// address space is stored.
TEST_F(ImageQueriesTest, NoImageBeyondTheAddressSpaceIsStored) {
    constexpr GLenum kFloat = GL_FLOAT;
    // The 32 bytes are enough for 3 by 2 floats, which take 24, so the length of the reply is no
    // reason to refuse it. Zeros differ from dots and would be noticed if stored.
    const Action reply = Action::reply(WireBytes().u32(0, 0, 3, 2, 1), WireBytes().zeros(32));
    const struct {
        Query query;
        int opcode;
    } cases[] = {
        {[](void* to) { glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, kFloat, to); }, 135},
        {[](void* to) { glGetColorTable(1, GL_RED, kFloat, to); }, 147},
        {[](void* to) { glGetConvolutionFilter(1, GL_RED, kFloat, to); }, 150},
        {[](void* to) { glGetHistogram(1, GL_FALSE, GL_RED, kFloat, to); }, 154},
        {[](void* to) { glGetSeparableFilter(1, GL_RED, kFloat, to, to, nullptr); }, 153},
    };
    // Under these modes each image begins past the end.
    glPixelStorei(GL_PACK_ROW_LENGTH, INT_MAX);
    // The skipped rows come to (2^31 - 1)^2 * 4 bytes, just under 2^64 and far beyond a signed
    // 64-bit offset.
    glPixelStorei(GL_PACK_SKIP_ROWS, INT_MAX);
    for (const auto& [query, opcode] : cases) {
        SCOPED_TRACE(opcode);
        server().onGlx(opcode, reply);
        EXPECT_EQ(storedBy(query), "");
        EXPECT_EQ(glGetError(), GLenum{GL_OUT_OF_MEMORY});
    }

    // The row of this filter would fit, but its column would wrap round the top.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    // One float would still end at the top, but the column has two. The row must not be stored
    // either, so both parts have to be checked before the first is written.
    void* const top = reinterpret_cast<void*>(UINTPTR_MAX - sizeof(GLfloat));
    server().onGlx(153, reply);
    EXPECT_EQ(
        storedBy([&](void* to) { glGetSeparableFilter(1, GL_RED, kFloat, to, top, nullptr); }), "");
    EXPECT_EQ(glGetError(), GLenum{GL_OUT_OF_MEMORY});
}

}  // namespace
}  // namespace qor::test
