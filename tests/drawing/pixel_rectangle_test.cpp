/*
 * Sends pixel rectangles, bitmaps and stipples from memory to the window and checks them by
 * reading back or by looking at the presented image. The pixel store modes vary between rounds,
 * and StoreModes or Bitmap computes independently where the data should lie in memory. Store modes
 * are GL state that outlasts a call, so they have to be set again before a transfer that needs
 * others. Noise as content makes a shifted row or a swapped bit visible.
 */
#include "support/drawing_fixture.h"

#include <array>
#include <functional>

#include "pixel_support.h"

namespace qor::test {
namespace {

class PixelRectangleTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
        // Dithering could alter the values on their way to the window, and the tests compare them
        // byte for byte.
        glDisable(GL_DITHER);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

void expectInWindow(const Memory& rgb, int x, int y, Extent size, const StoreModes& pack) {
    // expectPacked sets the pack modes itself before it calls the lambda, and also checks that the
    // gaps between rows stay untouched.
    pack.expectPacked(rgb, size, [&](void* to) {
        glReadPixels(x, y, size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE, to);
    });
}

TEST_F(PixelRectangleTest, DrawnPixelsAreReadBackUnchanged) {
    // From column 1, a width of kSize - 1 reaches exactly to the right edge of the window.
    for (const Extent size : {Extent{5, 3}, Extent{kSize - 1, 2}, Extent{kSize - 1, 200}}) {
        SCOPED_TRACE(testing::Message() << size.width << " by " << size.height);
        forVariedModes([&](const StoreModes& unpack, const StoreModes& pack, unsigned seed) {
            // A new seed for each round keeps pixels left over from the round before from passing
            // as the new ones.
            const Memory rgb = noise(size_t{3} * size.width * size.height, seed);
            glRasterPos2i(1, 7);
            unpack.useToUnpack(size);
            glDrawPixels(size.width, size.height, GL_RGB, GL_UNSIGNED_BYTE,
                         unpack.spread(rgb, size).data());
            expectInWindow(rgb, 1, 7, size, pack);
        });
    }
}

TEST_F(PixelRectangleTest, ACopyMovesPixelsSidewaysWhateverTheStoreModes) {
    constexpr Extent kPart{kSize - 57, 9};
    const Memory rgb = noise(size_t{3} * kPart.width * kPart.height);
    // The source is packed tightly, so its rows need an alignment of 1 rather than the default 4.
    StoreModes{}.useToUnpack(kPart);
    glRasterPos2i(0, 0);
    glDrawPixels(kPart.width, kPart.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

    forVariedModes([&](const StoreModes& unpack, const StoreModes& pack, unsigned seed) {
        // Seeds 1 to 4 give rows 20, 40, 60 and 80. At 9 rows each, the copies overlap neither the
        // source nor one another.
        const int y = 20 * static_cast<int>(seed);
        // A copy stays within the framebuffer, so neither set of modes may influence it.
        unpack.useToUnpack(kPart);
        pack.useToPack(kPart);
        glRasterPos2i(57, y);
        glCopyPixels(0, 0, kPart.width, kPart.height, GL_COLOR);
        expectInWindow(rgb, 57, y, kPart, pack);
    });
}

TEST_F(PixelRectangleTest, PixelMapsApplyAndComeBack) {
    const GLfloat inverse[] = {1, 0};
    const GLuint full[] = {UINT32_MAX};
    const std::array<GLushort, 3> peak = {0, UINT16_MAX, 0};
    glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 2, inverse);
    glPixelMapuiv(GL_PIXEL_MAP_G_TO_G, 1, full);
    glPixelMapusv(GL_PIXEL_MAP_B_TO_B, 3, peak.data());
    glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
    // A component picks the nearest map entry. The first pixel's zeros become (1, 1, 0). In the
    // second, red 255 picks the last entry, 0, and blue 128 picks the middle of three, the peak.
    const GLubyte pixels[] = {0, 0, 0, 255, 0, 128};
    glRasterPos2i(0, 0);
    glDrawPixels(2, 1, GL_RGB, GL_UNSIGNED_BYTE, pixels);

    std::array<GLushort, 3> readBack{};
    glGetPixelMapusv(GL_PIXEL_MAP_B_TO_B, readBack.data());
    EXPECT_EQ(readBack, peak);
    const Image image = present();
    EXPECT_EQ(image.at(0, 0), kYellow);
    EXPECT_EQ(image.at(1, 0), (Rgb{0, 255, 255}));
}

/// Noise, seen as a bitmap with skipped rows and pixels, in either bit order.
struct Bitmap {
    static constexpr int kRowBytes = 40;
    static constexpr int kSkipRows = 2;
    static constexpr int kSkipPixels = 13;

    bool lsbFirst;
    // Enough rows for the largest use below, 2 skipped and 240 drawn.
    Memory bytes = noise(size_t{kRowBytes} * 260);

    void use() const {
        // A row length of 311 bits takes 39 bytes, which the default alignment of 4 rounds up to
        // kRowBytes.
        for (const auto& [unpack, pack, value] : std::initializer_list<std::array<GLint, 3>>{
                 {GL_UNPACK_LSB_FIRST, GL_PACK_LSB_FIRST, lsbFirst},
                 {GL_UNPACK_ROW_LENGTH, GL_PACK_ROW_LENGTH, kRowBytes * 8 - 9},
                 {GL_UNPACK_SKIP_ROWS, GL_PACK_SKIP_ROWS, kSkipRows},
                 {GL_UNPACK_SKIP_PIXELS, GL_PACK_SKIP_PIXELS, kSkipPixels}}) {
            glPixelStorei(unpack, value);
            glPixelStorei(pack, value);
        }
    }

    bool at(int x, int y) const {
        // For x = 0 this is bit 13: byte 1 of the row, shifted by 5 if the lowest bit comes first
        // and by 2 if not. An x of -1 still lies in the skipped pixels.
        const int bit = kSkipPixels + x;
        const uint8_t byte = bytes[(kSkipRows + y) * kRowBytes + bit / 8];
        return (byte >> (lsbFirst ? bit % 8 : 7 - bit % 8)) & 1;
    }
};

/// The pixels that are white in `image` but not in `pattern`, or the reverse.
int countWrong(const Image& image, const std::function<bool(int, int)>& pattern) {
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) wrong += (image.at(x, y) == kWhite) != pattern(x, y);
    }
    return wrong;
}

TEST_F(PixelRectangleTest, BitmapsShowTheirBitsAndMoveTheRasterPosition) {
    for (const Extent size : {Extent{11, 5}, Extent{250, 240}}) {
        for (const bool lsbFirst : {false, true}) {
            const Bitmap bitmap{lsbFirst};
            bitmap.use();
            glClear(GL_COLOR_BUFFER_BIT);
            glRasterPos2i(0, 0);
            // An empty bitmap draws nothing and needs no data, but moves the raster position to
            // (4, 8).
            glBitmap(0, 0, 0, 0, 4, 8, nullptr);
            glBitmap(size.width, size.height, 1, 2, 0, 0, bitmap.bytes.data());
            const auto drawn = [&](int x, int y) {
                // The origin (1, 2) is subtracted from the raster position (4, 8), so the lower
                // left bit lands on (3, 6).
                x -= 3;
                y -= 6;
                // The bounds are tested first, since bitmap.at() does not check them itself.
                return x >= 0 && x < size.width && y >= 0 && y < size.height && bitmap.at(x, y);
            };
            EXPECT_EQ(countWrong(present(), drawn), 0) << size.width << ", lsb " << lsbFirst;
        }
    }
}

TEST_F(PixelRectangleTest, AStippleShowsItsBitsAndComesBack) {
    glEnable(GL_POLYGON_STIPPLE);
    for (const bool lsbFirst : {false, true}) {
        const Bitmap stipple{lsbFirst};
        stipple.use();
        glPolygonStipple(stipple.bytes.data());
        glClear(GL_COLOR_BUFFER_BIT);
        glRecti(0, 0, kSize, kSize);
        // The pattern is tied to window coordinates and repeats every 32 pixels both ways.
        EXPECT_EQ(countWrong(present(), [&](int x, int y) { return stipple.at(x % 32, y % 32); }),
                  0);

        // Reading in the other bit order makes the result differ byte by byte from what was sent,
        // though the bits seen through at() must agree.
        Bitmap readBack{!lsbFirst, Memory(stipple.bytes.size())};
        readBack.use();
        glGetPolygonStipple(readBack.bytes.data());
        for (int y = 0; y < 33; ++y) {
            for (int x = -1; x < 33; ++x) {
                // The loops go one row and one column beyond the stipple on either side; bits
                // there must keep the zeros that the memory began with.
                const bool inside = x >= 0 && x < 32 && y < 32;
                ASSERT_EQ(readBack.at(x, y), inside && stipple.at(x, y)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace qor::test
