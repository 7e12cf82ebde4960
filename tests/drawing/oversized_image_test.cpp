#include "support/drawing_fixture.h"

#include <sys/mman.h>

#include <climits>
#include <functional>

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
