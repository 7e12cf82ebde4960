// The bytes of the commands that a round trip through the headless server cannot vouch for: those
// that it lacks, and the forms that only a Qor server gets.

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;

using ImageCommandsTest = WireTest;

// The opcode under which the sample count query is scripted and then expected back as a single
// request.
constexpr int kGetIntegerv = 117;
constexpr GLubyte kData[] = "abcdefghijklmnopqrstuvwxyz";

// The pixel header of an image whose rows lie without gaps: the swap and bit order flags, the row
// length and the skips are 0, and the alignment is 1. The client's own unpack modes must not show
// up in it, because they are already applied to the data that follows.
WireBytes header() { return WireBytes().zeros(16).u32(1); }
// The longer header of 3D images, which also has words for the image height and the further skips;
// those are 0 too.
WireBytes header3D() { return WireBytes().zeros(32).u32(1); }

/// A command, padded.
RenderCommand command(int opcode, WireBytes arguments) { return {opcode, arguments.pad()}; }

// Each image is cut out of the letters by the unpack modes, so the text in a command tells which
// client bytes were read. With one pixel skipped, an RGB table of 2 entries starts at byte 3 and
// reads "defghi".
TEST_F(ImageCommandsTest, ImagingCommandsCarryTightImages) {
    constexpr GLenum kType = GL_UNSIGNED_BYTE;
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glColorTable(GL_COLOR_TABLE, GL_RGB8, 2, GL_RGB, kType, kData);
    glColorSubTable(GL_TEXTURE_COLOR_TABLE_SGI, 7, 1, GL_RGB, kType, kData);
    glConvolutionFilter1D(GL_CONVOLUTION_1D, GL_RGB8, 3, GL_RED, kType, kData);
    // The default alignment of 4 puts the rows of 3 bytes 4 bytes apart. With the skip they begin
    // at bytes 1 and 5, which gives "bcd" and "fgh" and leaves out "a" and "e".
    glConvolutionFilter2D(GL_CONVOLUTION_2D, GL_RGB8, 3, 2, GL_RED, kType, kData);
    // The skip applies to the row and to the column alike. The row gives "bcdef" and is padded to
    // 8 bytes in the command; the column starts at "k", skips it and gives "lmn".
    glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGB8, 5, 3, GL_RED, kType, kData, kData + 10);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            command(2053, header().u32(GL_COLOR_TABLE, GL_RGB8, 2, GL_RGB, kType).text("defghi")),
            command(195, header().u32(GL_TEXTURE_COLOR_TABLE_SGI, 7, 1, GL_RGB, kType).text("def")),
            command(4101,
                    header().u32(GL_CONVOLUTION_1D, GL_RGB8, 3, 0, GL_RED, kType).text("bcd")),
            command(4102,
                    header().u32(GL_CONVOLUTION_2D, GL_RGB8, 3, 2, GL_RED, kType).text("bcdfgh")),
            command(4109, header()
                              .u32(GL_SEPARABLE_2D, GL_RGB8, 5, 3, GL_RED, kType)
                              .text("bcdef")
                              .pad()
                              .text("lmn"))));
}

// The 1D and 2D commands carry zeros of the full tight size, 2 * 3 = 6 and 64 * 32 * 3 = 6144
// bytes, while the 3D command ends in a 1 that marks the image as absent and carries no data.
TEST_F(ImageCommandsTest, TexturesWithoutPixelsSendZerosOrSaySo) {
    glTexImage1D(GL_TEXTURE_1D, 1, GL_RGB8, 2, 0, GL_RGB, GL_BYTE, nullptr);
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGB8, 64, 32, 0, GL_RGB, GL_BYTE, nullptr);
    glTexImage3D(GL_TEXTURE_3D, 1, GL_RGB8, 2, 4, 8, 0, GL_RGB, GL_BYTE, nullptr);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            command(109,
                    header().u32(GL_TEXTURE_1D, 1, GL_RGB8, 2, 1, 0, GL_RGB, GL_BYTE).zeros(6)),
            RenderCommand{
                110,
                header().u32(GL_TEXTURE_2D, 1, GL_RGB8, 64, 32, 0, GL_RGB, GL_BYTE).zeros(6144),
                true},
            command(4114,
                    header3D().u32(GL_TEXTURE_3D, 1, GL_RGB8, 2, 4, 8, 0, 0, GL_RGB, GL_BYTE, 1))));
}

// Unlike glDrawPixels, which is refused without pixels, these calls are sent with as many zeros as
// the tight image has bytes: 3 RGB pixels take 9, and 1 by 2 by 3 red pixels take 6. The word
// before the data of a subimage stays 0, since the zeros do follow.
TEST_F(ImageCommandsTest, ImagesOfTheServersObjectsWithoutPixelsLoadZeros) {
    constexpr GLenum kType = GL_UNSIGNED_BYTE;
    constexpr GLenum kFormat = GL_COMPRESSED_RGB;
    glTexSubImage1D(GL_TEXTURE_1D, 1, 2, 3, GL_RGB, kType, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_RED, kType, nullptr);
    glTexSubImage3D(GL_TEXTURE_3D, 1, 2, 3, 4, 1, 2, 3, GL_RED, kType, nullptr);
    // For compressed images the number of zeros is the size that the caller passes, 5 and then 6;
    // it is not worked out from the width and height.
    glCompressedTexImage2D(GL_TEXTURE_2D, 1, kFormat, 4, 4, 0, 5, nullptr);
    glCompressedTexSubImage2D(GL_TEXTURE_2D, 1, 4, 8, 4, 4, kFormat, 6, nullptr);
    glColorTable(GL_COLOR_TABLE, GL_RGB8, 2, GL_RGB, kType, nullptr);
    glColorSubTable(GL_COLOR_TABLE, 1, 1, GL_RGB, kType, nullptr);
    glConvolutionFilter1D(GL_CONVOLUTION_1D, GL_RGB8, 3, GL_RED, kType, nullptr);
    glConvolutionFilter2D(GL_CONVOLUTION_2D, GL_RGB8, 3, 2, GL_RED, kType, nullptr);
    // Only the row is null. Its 5 zeros and 3 bytes of padding keep the column at offset 8, where
    // it also lies when both are given.
    glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGB8, 5, 3, GL_RED, kType, nullptr, kData);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            command(4099, header().u32(GL_TEXTURE_1D, 1, 2, 0, 3, 1, GL_RGB, kType, 0).zeros(9)),
            command(4100, header().u32(GL_TEXTURE_2D, 1, 2, 3, 2, 2, GL_RED, kType, 0).zeros(4)),
            command(4115, header3D()
                              .u32(GL_TEXTURE_3D, 1, 2, 3, 4, 0, 1, 2, 3, 0, GL_RED, kType, 0)
                              .zeros(6)),
            command(215, WireBytes().u32(GL_TEXTURE_2D, 1, kFormat, 4, 4, 0, 5).zeros(5)),
            command(218, WireBytes().u32(GL_TEXTURE_2D, 1, 4, 8, 4, 4, kFormat, 6).zeros(6)),
            command(2053, header().u32(GL_COLOR_TABLE, GL_RGB8, 2, GL_RGB, kType).zeros(6)),
            command(195, header().u32(GL_COLOR_TABLE, 1, 1, GL_RGB, kType).zeros(3)),
            command(4101, header().u32(GL_CONVOLUTION_1D, GL_RGB8, 3, 0, GL_RED, kType).zeros(3)),
            command(4102, header().u32(GL_CONVOLUTION_2D, GL_RGB8, 3, 2, GL_RED, kType).zeros(6)),
            command(
                4109,
                header().u32(GL_SEPARABLE_2D, GL_RGB8, 5, 3, GL_RED, kType).zeros(8).text("abc"))));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(ImageCommandsTest, CompressedImagesTravelAsTheyAre) {
    constexpr GLenum kFormat = GL_COMPRESSED_RGB;
    // This must have no effect: the expected data starts at "a" and not at "b", since the pixel
    // modes do not apply to compressed data, and these commands have no pixel header.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glCompressedTexImage1D(GL_TEXTURE_1D, 1, kFormat, 2, 9, 5, kData);
    glCompressedTexImage3D(GL_TEXTURE_3D, 1, kFormat, 2, 3, 4, 9, 5, kData);
    // The 1D command has 0 in place of the missing y offset and height, whereas glTexSubImage1D
    // sends a height of 1.
    glCompressedTexSubImage1D(GL_TEXTURE_1D, 1, 6, 2, kFormat, 5, kData);
    glCompressedTexSubImage3D(GL_TEXTURE_3D, 1, 6, 7, 8, 2, 3, 4, kFormat, 5, kData);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(
            command(214, WireBytes().u32(GL_TEXTURE_1D, 1, kFormat, 2, 0, 9, 5).text("abcde")),
            command(216, WireBytes().u32(GL_TEXTURE_3D, 1, kFormat, 2, 3, 4, 9, 5).text("abcde")),
            command(217, WireBytes().u32(GL_TEXTURE_1D, 1, 6, 0, 2, 0, kFormat, 5).text("abcde")),
            command(
                219,
                WireBytes().u32(GL_TEXTURE_3D, 1, 6, 7, 8, 2, 3, 4, kFormat, 5).text("abcde"))));
}

TEST_F(ImageCommandsTest, AQorServerGetsNoDataForProxiesAndWhatIsNoTable) {
    // The command states the size of 1000 but carries no data. The client must not read that much,
    // for the array holds only 27 bytes.
    glCompressedTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 4, 8, 0, 1000, kData);
    glColorTable(GL_PROXY_COLOR_TABLE, GL_RGB8, 2, GL_RGB, GL_BYTE, kData);
    // GL_FOG names no color table, yet the client raises no error: it sends the command without
    // data and leaves the verdict to the server.
    glColorTable(GL_FOG, GL_RGB8, 2, GL_RGB, GL_BYTE, kData);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(command(215, WireBytes().u32(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 4, 8, 0, 1000)),
                    command(2053, header().u32(GL_PROXY_COLOR_TABLE, GL_RGB8, 2, GL_RGB, GL_BYTE)),
                    command(2053, header().u32(GL_FOG, GL_RGB8, 2, GL_RGB, GL_BYTE))));
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(ImageCommandsTest, AQorServerTakesItsOwnFormats) {
    // The client has to know how many components this format has to size the image: 2 pixels of 3
    // bytes give "abcdef".
    constexpr GLenum kThreeComponents = 0x81DC;
    glDrawPixels(2, 1, kThreeComponents, GL_BYTE, kData);
    EXPECT_THAT(
        takeCommands(),
        ElementsAre(command(173, header().u32(2, 1, kThreeComponents, GL_BYTE).text("abcdef"))));
}

// The command must carry data for all 3 samples that the server reports, 2 * 4 * 3 = 24 bytes.
// Only the first 8 come from the caller, and 16 zeros make up the rest.
TEST_F(ImageCommandsTest, WrittenSamplesAreFilledUpToTheServersSampleCount) {
    constexpr GLenum kType = GL_UNSIGNED_INT_8_8_8_8;
    server().onGlx(kGetIntegerv, Action::reply(WireBytes().u32(0, 1, 3)));
    glWriteSamplesQOR(2, 1, GL_RGBA, kType, kData);
    // A packed type of four components does not match GL_RGB, so this command carries the sample
    // count but no data.
    glWriteSamplesQOR(2, 1, GL_RGB, kType, kData);
    const auto requests = takeRequests();
    // The query comes first, because the size of the command depends on its answer.
    EXPECT_EQ(requests.at(0), single(kGetIntegerv, WireBytes().u32(GL_SAMPLES)));
    EXPECT_THAT(
        renderCommandsOf(requests),
        ElementsAre(
            command(16410, header().u32(2, 1, GL_RGBA, kType, 3).text("abcdefgh").zeros(16)),
            command(16410, header().u32(2, 1, GL_RGB, kType, 3))));
}

// The command holds the count, then both names, then both priorities; the two arrays are not
// interleaved.
TEST_F(ImageCommandsTest, PrioritiesFollowTheirNames) {
    const GLuint names[] = {5, 6};
    const GLfloat priorities[] = {0.25, 1};
    glPrioritizeTextures(2, names, priorities);
    EXPECT_THAT(takeCommands(), ElementsAre(command(4118, WireBytes().u32(2, 5, 6).f32(0.25, 1))));
}

}  // namespace
}  // namespace qor::test
