#include "support/drawing_fixture.h"

#include <sys/mman.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

namespace qor::test {
namespace {

/// Readable zeros, enough for the largest image below, in case the client sends one after all.
class ZeroPages {
public:
    static constexpr size_t kSize = size_t{1} << 30;

    ZeroPages()
        : address_(mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                        0)) {}
    ~ZeroPages() { munmap(address_, kSize); }
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    const GLubyte* bytes() const { return static_cast<const GLubyte*>(address_); }

private:
    void* address_;
};

using OversizedImageTest = DrawingTest;

/// Each of these is a valid call whose image is less than 1 GiB, but whose row of more than
/// INT_MAX - 7 bits the server cannot round to bytes in an int. It would answer with BadLength.
TEST_F(OversizedImageTest, AnImageTheServerCannotSizeIsOutOfMemory) {
    const ZeroPages zeros;
    ASSERT_NE(zeros.bytes(), MAP_FAILED);
    const GLubyte* const bits = zeros.bytes();
    constexpr GLsizei kWide = INT_MAX;
    constexpr GLenum kIndex = GL_COLOR_INDEX;
    constexpr GLenum kBits = GL_BITMAP;
    const std::function<void()> calls[] = {
        [&] { glBitmap(kWide, 2, 0, 0, 0, 0, bits); },
        [&] { glDrawPixels(kWide, 1, kIndex, kBits, bits); },
        [&] { glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, kWide, 0, kIndex, kBits, bits); },
        [&] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kWide, 2, 0, kIndex, kBits, nullptr); },
        [&] { glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB, kWide, 1, 1, 0, kIndex, kBits, bits); },
        [&] { glTexSubImage1D(GL_TEXTURE_1D, 0, 0, kWide, kIndex, kBits, bits); },
        [&] { glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWide, 1, kIndex, kBits, bits); },
        [&] { glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, kWide, 1, 1, kIndex, kBits, bits); },
        [&] { glColorTable(GL_COLOR_TABLE, GL_RGB, kWide, kIndex, kBits, bits); },
        [&] { glColorSubTable(GL_COLOR_TABLE, 0, kWide, kIndex, kBits, bits); },
        [&] { glConvolutionFilter1D(GL_CONVOLUTION_1D, GL_RGB, kWide, kIndex, kBits, bits); },
        [&] { glConvolutionFilter2D(GL_CONVOLUTION_2D, GL_RGB, kWide, 1, kIndex, kBits, bits); },
        [&] { glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGB, kWide, 1, kIndex, kBits, bits, bits); },
        [&] { glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, INT_MAX, bits); },
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(testing::Message() << "call " << &call - calls);
        call();
        EXPECT_EQ(glGetError(), GLenum{GL_OUT_OF_MEMORY});
        EXPECT_THAT(errors.takeCodes(display), testing::IsEmpty());
    }
}

/// Modes under which an image of a few pixels lies beyond the end of the address space. With
/// GL_FLOAT its offset overflows; with GL_UNSIGNED_BYTE the pointer would wrap round to 16 GiB
/// before the image. A bitmap is not among the images below: without skipped images, none can
/// start more than 2^60 bytes on.
void storeBeyondMemory() {
    for (const GLenum name : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_IMAGE_HEIGHT,
                              GL_PACK_SKIP_IMAGES, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                              GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES}) {
        glPixelStorei(name, INT_MAX);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

TEST_F(OversizedImageTest, AnImageBeyondTheAddressSpaceIsOutOfMemory) {
    constexpr GLsizei kWidth = 3;
    constexpr GLsizei kHeight = 2;
    constexpr GLsizei kDepth = 2;
    constexpr GLenum kRgba = GL_RGBA;
    const std::vector<GLubyte> texels(size_t{4} * kWidth * kHeight * kDepth);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, kWidth, 0, kRgba, GL_UNSIGNED_BYTE, texels.data());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, kRgba, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, kWidth, kHeight, kDepth, 0, kRgba, GL_UNSIGNED_BYTE,
                 texels.data());
    ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    storeBeyondMemory();

    using Call = std::function<void(GLenum type, GLubyte * pixels)>;
    const struct {
        const char* what;
        Call call;
    } calls[] = {
        {"glReadPixels",
         [](GLenum type, GLubyte* to) { glReadPixels(0, 0, kWidth, kHeight, kRgba, type, to); }},
        {"glGetTexImage 1D",
         [](GLenum type, GLubyte* to) { glGetTexImage(GL_TEXTURE_1D, 0, kRgba, type, to); }},
        {"glGetTexImage 2D",
         [](GLenum type, GLubyte* to) { glGetTexImage(GL_TEXTURE_2D, 0, kRgba, type, to); }},
        {"glGetTexImage 3D",
         [](GLenum type, GLubyte* to) { glGetTexImage(GL_TEXTURE_3D, 0, kRgba, type, to); }},
        {"glDrawPixels",
         [](GLenum type, GLubyte* from) { glDrawPixels(kWidth, kHeight, kRgba, type, from); }},
        {"glTexImage1D",
         [](GLenum type, GLubyte* from) {
             glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, kWidth, 0, kRgba, type, from);
         }},
        {"glTexImage2D",
         [](GLenum type, GLubyte* from) {
             glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, kRgba, type, from);
         }},
        {"glTexImage3D",
         [](GLenum type, GLubyte* from) {
             glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, kWidth, kHeight, kDepth, 0, kRgba, type,
                          from);
         }},
        {"glTexSubImage1D",
         [](GLenum type, GLubyte* from) {
             glTexSubImage1D(GL_TEXTURE_1D, 0, 0, kWidth, kRgba, type, from);
         }},
        {"glTexSubImage2D",
         [](GLenum type, GLubyte* from) {
             glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, kRgba, type, from);
         }},
        {"glTexSubImage3D",
         [](GLenum type, GLubyte* from) {
             glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, kWidth, kHeight, kDepth, kRgba, type, from);
         }},
        {"glColorTable",
         [](GLenum type, GLubyte* from) {
             glColorTable(GL_COLOR_TABLE, GL_RGBA8, kWidth, kRgba, type, from);
         }},
        {"glColorSubTable",
         [](GLenum type, GLubyte* from) {
             glColorSubTable(GL_COLOR_TABLE, 0, kWidth, kRgba, type, from);
         }},
        {"glConvolutionFilter1D",
         [](GLenum type, GLubyte* from) {
             glConvolutionFilter1D(GL_CONVOLUTION_1D, GL_RGBA8, kWidth, kRgba, type, from);
         }},
        {"glConvolutionFilter2D",
         [](GLenum type, GLubyte* from) {
             glConvolutionFilter2D(GL_CONVOLUTION_2D, GL_RGBA8, kWidth, kHeight, kRgba, type, from);
         }},
        {"glSeparableFilter2D",
         [](GLenum type, GLubyte* from) {
             glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGBA8, kWidth, kHeight, kRgba, type, from,
                                 from);
         }},
        {"glWriteSamplesQOR",
         [](GLenum type, GLubyte* from) { glWriteSamplesQOR(kWidth, kHeight, kRgba, type, from); }},
    };
    // Room for the whole image, with as much again on either side.
    constexpr size_t kRoom = sizeof(GLfloat) * 4 * kWidth * kHeight * kDepth;
    constexpr GLubyte kFiller = 0xEE;
    for (const GLenum type : {GL_FLOAT, GL_UNSIGNED_BYTE}) {
        for (const auto& [what, call] : calls) {
            SCOPED_TRACE(testing::Message()
                         << what << (type == GL_FLOAT ? " of floats" : " of bytes"));
            std::vector<GLubyte> memory(3 * kRoom, kFiller);
            call(type, memory.data() + kRoom);
            EXPECT_EQ(glGetError(), GLenum{GL_OUT_OF_MEMORY});
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
            EXPECT_EQ(std::ranges::count(memory, kFiller), std::ssize(memory));
            EXPECT_THAT(errors.takeCodes(display), testing::IsEmpty());
        }
    }

    // The copies use no memory of the application's, whatever the modes.
    glCopyPixels(0, 0, kWidth, kHeight, GL_COLOR);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    EXPECT_TRUE(drawsEverywhere());
}

/// The image ends 224 bytes past the largest offset that a pointer can take, and a row of its first
/// 60 pixels would end before it. Where each screen reads its own columns, none may read them.
TEST_F(OversizedImageTest, AnImageJustBeyondTheAddressSpaceIsRefusedWhole) {
    constexpr GLint kSkipRows = 1 << 30;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, INT_MAX);
    glPixelStorei(GL_PACK_SKIP_ROWS, kSkipRows);
    glPixelStorei(GL_PACK_SKIP_PIXELS, kSkipRows - 200);
    constexpr GLubyte kFiller = 0xEE;
    std::vector<GLubyte> memory(size_t{4} * kSize, kFiller);
    glReadPixels(0, 0, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, memory.data());
    EXPECT_EQ(glGetError(), GLenum{GL_OUT_OF_MEMORY});
    EXPECT_EQ(std::ranges::count(memory, kFiller), std::ssize(memory));
}

/// A proxy and a missing 3D image send no pixels, and so the server sizes them as none at all.
TEST_F(OversizedImageTest, WhatSendsNoPixelsIsLeftToTheServer) {
    constexpr GLsizei k64K = 1 << 16;
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, k64K, k64K, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    GLint width = -1;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 0);

    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB, k64K, k64K, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_VALUE});
    EXPECT_THAT(errors.takeCodes(display), testing::IsEmpty());
}

}  // namespace
}  // namespace qor::test
