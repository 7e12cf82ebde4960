/*
 * Loads texels into textures as whole images, sub-images, compressed blocks and copies from the
 * window, and checks that they read back as expected. Texture hides the number of dimensions, so
 * one loop over kTextures serves them all. In the tests of varied modes, noise supplies the data,
 * one StoreModes spreads it into the layout that GL unpacks, and another is used by expectHolds
 * for the read-back. No texture is bound here, so each image replaces the last one on the same
 * target. Where only a part is replaced, the test patches its own copy in step.
 */
#include "support/drawing_fixture.h"

#include "pixel_support.h"

namespace qor::test {
namespace {

/// A texture of one, two or three dimensions, whose commands all take the same arguments here.
struct Texture {
    GLenum target;
    Extent size;

    // Pixels are read by the unpack modes in force, so these must be set first. Null defines the
    // image without contents. A 1D texture ignores height and depth, and a target other than 1D
    // and 2D is taken as 3D.
    void define(const void* pixels) const {
        const auto [width, height, depth] = size;
        if (target == GL_TEXTURE_1D) {
            glTexImage1D(target, 0, GL_RGB8, width, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        } else if (target == GL_TEXTURE_2D) {
            glTexImage2D(target, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexImage3D(target, 0, GL_RGB8, width, height, depth, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         pixels);
        }
    }

    void replace(int x, int y, int z, Extent part, const void* pixels) const {
        const auto [width, height, depth] = part;
        if (target == GL_TEXTURE_1D) {
            glTexSubImage1D(target, 0, x, width, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        } else if (target == GL_TEXTURE_2D) {
            glTexSubImage2D(target, 0, x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        } else {
            glTexSubImage3D(target, 0, x, y, z, width, height, depth, GL_RGB, GL_UNSIGNED_BYTE,
                            pixels);
        }
    }

    void expectHolds(const Memory& texels, const StoreModes& pack) const {
        pack.expectPacked(texels, size, [&](void* to) {
            glGetTexImage(target, 0, GL_RGB, GL_UNSIGNED_BYTE, to);
        });
    }
};

constexpr int kRgbSize = 3;

size_t bytesOf(Extent size) { return size_t{kRgbSize} * size.width * size.rows(); }

/// The rows of the small ones are no whole words, and the large ones need several requests.
constexpr Texture kTextures[] = {
    {GL_TEXTURE_1D, {2, 1}},     {GL_TEXTURE_1D, {2048, 1}}, {GL_TEXTURE_2D, {2, 4}},
    {GL_TEXTURE_2D, {512, 256}}, {GL_TEXTURE_3D, {2, 4, 2}}, {GL_TEXTURE_3D, {64, 64, 32}},
};

using TextureImageTest = DrawingTest;

TEST_F(TextureImageTest, ImagesComeBackUnchanged) {
    for (const Texture& texture : kTextures) {
        SCOPED_TRACE(testing::Message() << "texture " << &texture - kTextures);
        forVariedModes([&](const StoreModes& unpack, const StoreModes& pack, unsigned seed) {
            const Memory texels = noise(bytesOf(texture.size), seed);
            unpack.useToUnpack(texture.size);
            // The spread pixels need to live only until the call returns, since GL has read them
            // by then.
            texture.define(unpack.spread(texels, texture.size).data());
            texture.expectHolds(texels, pack);
        });
    }
}

TEST_F(TextureImageTest, SubImagesReplaceTheirPartOnly) {
    for (const Texture& texture : kTextures) {
        SCOPED_TRACE(testing::Message() << "texture " << &texture - kTextures);
        const Extent whole = texture.size;
        const int x = 1;
        // Row 2, or the last row if there are fewer: a height of 1 gives 0, where 2 would leave
        // the part a negative height. Together with x and z, a texture of 2 by 4 by 2 is replaced
        // from (1, 2, 1) on, a part of 1 by 2 by 1.
        const int y = std::min(whole.height - 1, 2);
        const int z = whole.depth / 2;
        const Extent part{whole.width - x, whole.height - y, whole.depth - z};

        Memory texels = noise(bytesOf(whole), 99);
        StoreModes{}.useToUnpack(whole);
        texture.define(nullptr);
        texture.replace(0, 0, 0, whole, texels.data());
        forVariedModes([&](const StoreModes& unpack, const StoreModes& pack, unsigned seed) {
            const Memory patch = noise(bytesOf(part), seed);
            unpack.useToUnpack(part);
            texture.replace(x, y, z, part, unpack.spread(patch, part).data());

            const size_t rowSize = bytesOf({part.width, 1});
            for (int row = 0; row < part.rows(); ++row) {
                // Keeps `texels` equal to the texture from round to round. In the 2 by 4 by 2
                // texture, row 1 of the part goes to line (1 + 1 / 2) * 4 + 2 + 1 % 2 = 7 and so
                // to byte (7 * 2 + 1) * 3 = 45, the last texel.
                const size_t line = (z + row / part.height) * whole.height + y + row % part.height;
                std::copy_n(&patch[row * rowSize], rowSize,
                            &texels[(line * whole.width + x) * kRgbSize]);
            }
            // The whole texture is compared, so a change outside the part fails as well.
            texture.expectHolds(texels, pack);
        });
    }
}

TEST_F(TextureImageTest, BytesAreSwappedInBothDirections) {
    const GLuint texel = 0x11223344;
    const auto readBack = [] {
        GLuint value = 0;
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, &value);
        return value;
    };
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, &texel);
    // Swapped on the way in only, the four bytes of the texel come back in reverse. Swapping on
    // the way out as well restores them.
    EXPECT_EQ(readBack(), 0x44332211U);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_TRUE);
    EXPECT_EQ(readBack(), texel);
}

TEST_F(TextureImageTest, ProxiesReadNoPixels) {
    const auto widthOf = [](GLenum target) {
        GLint width = -1;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        return width;
    };
    const GLubyte tooShort[1] = {};
    glTexImage1D(GL_PROXY_TEXTURE_1D, 0, GL_RGB, 16, 0, GL_RGB, GL_BYTE, tooShort);
    // An image too large for a proxy is no error: the width is reported as 0 instead.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 1 << 20, 1 << 20, 0, GL_RGB, GL_BYTE, nullptr);
    glTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_RGB, 32, 32, 0, GL_RGB, GL_BYTE, nullptr);
    glTexImage3D(GL_PROXY_TEXTURE_3D, 0, GL_RGB, 64, 8, 8, 0, GL_RGB, GL_BYTE, tooShort);
    EXPECT_EQ(widthOf(GL_PROXY_TEXTURE_1D), 16);
    EXPECT_EQ(widthOf(GL_PROXY_TEXTURE_2D), 0);
    EXPECT_EQ(widthOf(GL_PROXY_TEXTURE_CUBE_MAP), 32);
    EXPECT_EQ(widthOf(GL_PROXY_TEXTURE_3D), 64);
}

TEST_F(TextureImageTest, CompressedImagesComeBackUnchanged) {
    constexpr GLenum kRgbDxt1 = 0x83F0;  // 8 bytes to a block of 4 by 4 texels
    for (const int side : {8, 256}) {
        const int size = side * side / 2;
        Memory blocks = noise(size);
        const Memory secondBlock = noise(8, 2);
        glCompressedTexImage2D(GL_PROXY_TEXTURE_2D, 0, kRgbDxt1, side, side, 0, size, nullptr);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, kRgbDxt1, side, side, 0, size, blocks.data());
        // Column 4 of row 0 starts the second block, which is bytes 8 to 15 of the image; the copy
        // below does the same to `blocks`.
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 4, 0, 4, 4, kRgbDxt1, 8, secondBlock.data());
        std::copy(secondBlock.begin(), secondBlock.end(), &blocks[8]);

        Memory readBack(size);
        glGetCompressedTexImage(GL_TEXTURE_2D, 0, readBack.data());
        EXPECT_TRUE(readBack == blocks) << side;
    }
}

TEST_F(TextureImageTest, CopiesTakeTheWholeWidthOfTheWindow) {
    constexpr Extent kBand{kSize, 4};
    const Memory band = noise(bytesOf(kBand));
    const auto rowsOfBand = [&](std::initializer_list<int> rows) {
        Memory texels;
        const auto rowSize = std::ssize(band) / kBand.height;
        for (const int row : rows) {
            std::copy_n(band.begin() + row * rowSize, rowSize, std::back_inserter(texels));
        }
        return texels;
    };
    usePixelCoordinates();
    glRasterPos2i(0, 10);
    // Row n of the band now lies at row 10 + n of the window, so a copy from row 11 must bring
    // back row 1.
    glDrawPixels(kBand.width, kBand.height, GL_RGB, GL_UNSIGNED_BYTE, band.data());

    const Texture line{GL_TEXTURE_1D, {kSize, 1}};
    glCopyTexImage1D(line.target, 0, GL_RGB8, 0, 11, kSize, 0);
    line.expectHolds(rowsOfBand({1}), {});
    glCopyTexSubImage1D(line.target, 0, 0, 0, 13, kSize);
    line.expectHolds(rowsOfBand({3}), {});

    const Texture plane{GL_TEXTURE_2D, kBand};
    glCopyTexImage2D(plane.target, 0, GL_RGB8, 0, 10, kSize, 4, 0);
    plane.expectHolds(band, {});
    glCopyTexSubImage2D(plane.target, 0, 0, 2, 0, 10, kSize, 2);
    plane.expectHolds(rowsOfBand({0, 1, 0, 1}), {});

    const Texture volume{GL_TEXTURE_3D, {kSize, 2, 2}};
    volume.define(band.data());
    // The band has filled the two slices with its rows 0 to 3. Window rows 11 and 12 now replace
    // slice 1, which leaves 0, 1, 1, 2.
    glCopyTexSubImage3D(volume.target, 0, 0, 0, 1, 0, 11, kSize, 2);
    volume.expectHolds(rowsOfBand({0, 1, 1, 2}), {});
}

TEST_F(TextureImageTest, ACopyPassesPixelTransferOnceEvenWithAFullAttributeStack) {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLint room = 0;
    glGetIntegerv(GL_MAX_ATTRIB_STACK_DEPTH, &room);
    // With no free level left, a copy cannot count on glPushAttrib to save what it changes. The
    // pushes also save the unscaled pixel transfer for the glPopAttrib below.
    for (; room > 0; --room) glPushAttrib(GL_PIXEL_MODE_BIT);

    constexpr GLfloat kScale = 0.2F;
    const Texture line{GL_TEXTURE_1D, {kSize, 1}};
    for (const GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE}) {
        glPixelTransferf(scale, kScale);
    }
    glCopyTexImage1D(line.target, 0, GL_RGB8, 0, 0, kSize, 0);
    // glGetTexImage applies pixel transfer too, so the scales must be undone before the read-back.
    glPopAttrib();
    // Scaled once, white becomes 0.2 * 255 = 51. Scaled twice it would be about 10, and not at
    // all, 255.
    line.expectHolds(Memory(bytesOf(line.size), kScale * UINT8_MAX), {});
}

}  // namespace
}  // namespace qor::test
