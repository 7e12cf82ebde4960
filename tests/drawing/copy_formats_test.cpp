// What the copy commands take from the framebuffer for each kind of destination.

#include "support/drawing_fixture.h"

#include <cmath>

#include "pixel_support.h"

namespace qor::test {
namespace {

using Depths = std::vector<GLfloat>;

/// A step of a 16-bit depth, twice what the coarsest depth format may round off. Depths that
/// passed through bytes miss by up to 128 of them.
constexpr double kDepthTolerance = 1.0 / UINT16_MAX;

double largestDifference(const Depths& got, const Depths& expected) {
    if (got.size() != expected.size()) return INFINITY;
    double largest = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        largest = std::max(largest, std::fabs(double{got[i]} - expected[i]));
    }
    return largest;
}

class CopyFormatsTest : public DrawingTest {
protected:
    /// The source of the copies of one row.
    static constexpr int kRow = kSize / 2 + 3;

    /// Draws a depth that grows from 0 at the bottom left corner of the window to 1 at the top
    /// right, and returns it.
    static Depths drawDepthRamp() {
        usePixelCoordinates();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glBegin(GL_QUADS);
        glVertex3i(0, 0, 1);  // which is nearest
        glVertex3i(kSize, 0, 0);
        glVertex3i(kSize, kSize, -1);
        glVertex3i(0, kSize, 0);
        glEnd();
        Depths drawn = depthsOf(0, kSize);
        EXPECT_NEAR(drawn.front(), 0, 0.01);
        EXPECT_NEAR(drawn.back(), 1, 0.01);
        return drawn;
    }

    static bool isOneDimensional(GLenum target) { return target == GL_TEXTURE_1D; }

    /// Makes an image of `target` from the whole window, or from row kRow, with glCopyTexImage; or
    /// defines it and then fills it with glCopyTexSubImage.
    static void copyTo(GLenum target, GLenum internalFormat, bool intoDefined, GLenum format) {
        if (!intoDefined) {
            if (isOneDimensional(target)) {
                glCopyTexImage1D(target, 0, internalFormat, 0, kRow, kSize, 0);
            } else {
                glCopyTexImage2D(target, 0, internalFormat, 0, 0, kSize, kSize, 0);
            }
        } else if (isOneDimensional(target)) {
            glTexImage1D(target, 0, static_cast<GLint>(internalFormat), kSize, 0, format,
                         GL_UNSIGNED_BYTE, nullptr);
            glCopyTexSubImage1D(target, 0, 0, 0, kRow, kSize);
        } else {
            glTexImage2D(target, 0, static_cast<GLint>(internalFormat), kSize, kSize, 0, format,
                         GL_UNSIGNED_BYTE, nullptr);
            glCopyTexSubImage2D(target, 0, 0, 0, 0, 0, kSize, kSize);
        }
    }

    static Depths depthsOf(int y, int rows) {
        Depths depths(size_t{kSize} * rows);
        glReadPixels(0, y, kSize, rows, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
        return depths;
    }
};

/// What may wait for glGetError when a copy begins: an error that the client found, and one of the
/// server's.
struct ErrorsWaiting {
    const char* name;
    void (*raise)();
    std::vector<GLenum> errors;  ///< As glGetError gives them, the client's first.
    bool onTheServer;
};

void raiseOnTheClient() { glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, nullptr); }
void raiseOnTheServer() { glEnable(0x1234); }

const std::vector<ErrorsWaiting>& errorsWaiting() {
    static const std::vector<ErrorsWaiting> kCases = {
        {"none", [] {}, {}, false},
        {"the client's", raiseOnTheClient, {GL_INVALID_VALUE}, false},
        {"the server's", raiseOnTheServer, {GL_INVALID_ENUM}, true},
        {"both",
         [] {
             raiseOnTheClient();
             raiseOnTheServer();
         },
         {GL_INVALID_VALUE, GL_INVALID_ENUM},
         true},
    };
    return kCases;
}

struct Destination {
    GLenum target;
    bool intoDefined;
};

constexpr Destination kDestinations[] = {
    {GL_TEXTURE_1D, false},
    {GL_TEXTURE_1D, true},
    {GL_TEXTURE_2D, false},
    {GL_TEXTURE_2D, true},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, false},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, true},
};

TEST_F(CopyFormatsTest, CopiesToDepthTexturesHoldTheDepthThatWasDrawn) {
    const Depths drawn = drawDepthRamp();
    const Depths row(drawn.begin() + ptrdiff_t{kSize} * kRow,
                     drawn.begin() + ptrdiff_t{kSize} * (kRow + 1));
    for (const GLenum internalFormat :
         {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT32}) {
        for (const auto [target, intoDefined] : kDestinations) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << "format 0x" << internalFormat << ", target 0x" << target
                         << ", into a defined image " << intoDefined);
            copyTo(target, internalFormat, intoDefined, GL_DEPTH_COMPONENT);
            EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

            const Depths& expected = isOneDimensional(target) ? row : drawn;
            Depths texels(expected.size(), -1);
            glGetTexImage(target, 0, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data());
            EXPECT_LT(largestDifference(texels, expected), kDepthTolerance);
        }
    }
}

TEST_F(CopyFormatsTest, ACopyOfDepthPixelsKeepsTheirPrecision) {
    constexpr int kHalf = kSize / 2;
    const Depths drawn = drawDepthRamp();
    glRasterPos2i(0, kHalf);
    glCopyPixels(0, 0, kSize, kHalf, GL_DEPTH);
    const Depths lowerHalf(drawn.begin(), drawn.begin() + ptrdiff_t{kSize} * kHalf);
    EXPECT_LT(largestDifference(depthsOf(kHalf, kHalf), lowerHalf), kDepthTolerance);
}

// A depth copy without a depth buffer fails on every screen, and must then leave the texture alone:
// its error is the only one that it raises, and the errors from before it come first. The headless
// server keeps no error of its own while it holds one.
TEST_F(CopyFormatsTest, ADepthCopyWithoutADepthBufferLeavesTheTextureAsItWas) {
    useVisual({GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8});
    GLint depthBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    ASSERT_EQ(depthBits, 0);

    constexpr int kWidth = 8;
    constexpr int kHeight = 2;
    const Depths held(size_t{kWidth} * kHeight, 0.75F);
    const struct {
        const char* name;
        void (*copy)();
    } copies[] = {
        {"into the image",
         [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight); }},
        {"as the image",
         [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 0, 0, 16, 4, 0); }},
    };
    for (const auto& [name, copy] : copies) {
        for (const ErrorsWaiting& waiting : errorsWaiting()) {
            SCOPED_TRACE(testing::Message()
                         << "copy " << name << ", errors waiting: " << waiting.name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, kWidth, kHeight, 0,
                         GL_DEPTH_COMPONENT, GL_FLOAT, held.data());
            ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
            waiting.raise();

            copy();
            std::vector<GLenum> expected = waiting.errors;
            if (!waiting.onTheServer) expected.push_back(GL_INVALID_OPERATION);
            EXPECT_EQ(waitingErrors(), expected);

            GLint width = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_EQ(width, kWidth);
            Depths texels(held.size(), -1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data());
            EXPECT_LT(largestDifference(texels, held), kDepthTolerance);
        }
    }
}

// A copy reads the screens between two questions for the errors. Whatever waited before it must
// come back afterwards, the client's first as on one screen, and the copy must still be done.
TEST_F(CopyFormatsTest, ACopyKeepsEveryErrorThatWaitedBeforeIt) {
    constexpr int kWidth = 16;
    constexpr int kHeight = 4;
    usePixelCoordinates();
    glDisable(GL_DITHER);
    unsigned seed = 0;
    for (const ErrorsWaiting& waiting : errorsWaiting()) {
        SCOPED_TRACE(testing::Message() << "errors waiting: " << waiting.name);
        const Memory drawn = noise(size_t{3} * kWidth * kHeight, ++seed);
        glRasterPos2i(0, 0);
        glDrawPixels(kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, drawn.data());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        waiting.raise();

        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight);
        EXPECT_EQ(waitingErrors(), waiting.errors);
        Memory texels(drawn.size());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        EXPECT_TRUE(texels == drawn);
    }
}

// Inside a primitive glGetError is refused, and gives nothing of what waits.
TEST_F(CopyFormatsTest, ACopyGivesBackNoErrorInsideAPrimitive) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    raiseOnTheServer();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 8, 8);
    glBegin(GL_POINTS);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    glEnd();
    EXPECT_EQ(waitingErrors(), (std::vector<GLenum>{GL_INVALID_OPERATION, GL_INVALID_ENUM}));
}

// These take one component of each colour, as an upload of the colours would: not a sum of them,
// as reading the pixels in their own format would give.
TEST_F(CopyFormatsTest, CopiesToLuminanceIntensityAndAlphaTakeWhatAnUploadOfTheColoursWould) {
    usePixelCoordinates();
    glDisable(GL_DITHER);
    const Memory rgb = noise(size_t{3} * kSize);
    glRasterPos2i(0, kRow);
    glDrawPixels(kSize, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

    const auto texelsOf = [](GLenum target) {
        Memory rgba(size_t{4} * kSize);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    for (const GLenum internalFormat :
         {GL_LUMINANCE8, GL_INTENSITY8, GL_ALPHA8, GL_LUMINANCE8_ALPHA8}) {
        glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(internalFormat), kSize, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, rgb.data());
        const Memory uploaded = texelsOf(GL_TEXTURE_1D);
        for (const bool intoDefined : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << "format 0x" << internalFormat
                                            << ", into a defined image " << intoDefined);
            glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
            copyTo(GL_TEXTURE_1D, internalFormat, intoDefined, GL_RGB);
            EXPECT_TRUE(texelsOf(GL_TEXTURE_1D) == uploaded);
        }
    }
}

}  // namespace
}  // namespace qor::test
