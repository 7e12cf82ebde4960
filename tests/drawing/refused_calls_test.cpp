// Mistakes of the application give the same GL error on every road, and leave every screen able to
// go on drawing.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

// One GL call and the error it must leave. `call` is a plain function pointer, so only lambdas
// without captures fit: whatever the call needs must be a constant or GL state set up before.
struct Mistake {
    const char* what;
    GLenum error;
    void (*call)();
};

class RefusedCallsTest : public DrawingTest {
protected:
    // Each call is followed by one glGetError, which returns the error and clears it, so the next
    // row starts clean. An error left unread by the set-up would be charged to the first row. A
    // row may also expect GL_NO_ERROR, which says that the call is accepted.
    void expectRefused(std::initializer_list<Mistake> mistakes) {
        for (const Mistake& mistake : mistakes) {
            SCOPED_TRACE(mistake.what);
            mistake.call();
            EXPECT_EQ(glGetError(), mistake.error);
        }
    }
};

// A null list is an error only where something would have to be read from it, so a count of zero
// passes. The other counts stand on both sides of the copying limit: 2 names of four bytes take 8
// bytes, 61 take 244 and 100 take 400.
TEST_F(RefusedCallsTest, NullIsNotRead) {
    // Longer lists than a recorded entry can hold are lent to the screens instead of copied.
    expectRefused({
        {"short list to delete", GL_INVALID_VALUE, [] { glDeleteTextures(2, nullptr); }},
        {"long list to delete", GL_INVALID_VALUE, [] { glDeleteTextures(61, nullptr); }},
        {"short list to call", GL_INVALID_VALUE, [] { glCallLists(2, GL_UNSIGNED_INT, nullptr); }},
        {"long list to call", GL_INVALID_VALUE, [] { glCallLists(100, GL_UNSIGNED_INT, nullptr); }},
        {"no names to delete", GL_NO_ERROR, [] { glDeleteTextures(0, nullptr); }},
        {"no lists to call", GL_NO_ERROR, [] { glCallLists(0, GL_UNSIGNED_INT, nullptr); }},
    });
    EXPECT_TRUE(drawsEverywhere());
}

/// An image command whose pixels are `pixels`.
struct ImageMistake {
    const char* what;
    GLenum error;
    void (*call)(const void* pixels);
};

TEST_F(RefusedCallsTest, ImagesWithoutPixelsGetTheErrorsOfImagesWithPixels) {
    constexpr GLenum kRgbDxt1 = 0x83F0;
    // Enough for the largest image in the table: 4 by 4 GL_RGB texels of GL_DOUBLE would take 4 *
    // 4 * 3 * 8 = 384 bytes.
    const std::vector<GLubyte> pixels(1024);
    // Only level 0 gets an image, so the rows that name level 1 of the 2D texture meet a missing
    // level.
    glBindTexture(GL_TEXTURE_1D, 1);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A failed set-up would falsify the table: its error would be read by the first row, and the
    // sub-image rows need the image to be there.
    ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    const std::initializer_list<ImageMistake> mistakes = {
        {"packed type of another format", GL_INVALID_OPERATION,
         [](const void* p) { glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE_3_3_2, p); }},
        {"sub-image of a packed type of another format", GL_INVALID_OPERATION,
         [](const void* p) {
             // GL_UNSIGNED_INT_8_8_8_8 packs four components and GL_RGB has three. The row before
             // has it the other way round: three packed components for the four of GL_RGBA.
             glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGB, GL_UNSIGNED_INT_8_8_8_8, p);
         }},
        {"bitmap of colours", GL_INVALID_ENUM,
         [](const void* p) { glDrawPixels(4, 4, GL_RGB, GL_BITMAP, p); }},
        {"unknown type", GL_INVALID_ENUM,
         [](const void* p) { glDrawPixels(4, 4, GL_RGB, GL_DOUBLE, p); }},
        {"sub-image of an unknown format", GL_INVALID_ENUM,
         [](const void* p) { glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_FOG, GL_BYTE, p); }},
        {"1D sub-image of a 2D texture", GL_INVALID_ENUM,
         [](const void* p) { glTexSubImage1D(GL_TEXTURE_2D, 0, 0, 4, GL_RGBA, GL_BYTE, p); }},
        {"2D sub-image of a whole cube map", GL_INVALID_ENUM,
         [](const void* p) {
             // Pixels go to one of the six faces, each with a target of its own;
             // GL_TEXTURE_CUBE_MAP names none of them.
             glTexSubImage2D(GL_TEXTURE_CUBE_MAP, 0, 0, 0, 4, 4, GL_RGBA, GL_BYTE, p);
         }},
        {"3D sub-image of a 1D texture", GL_INVALID_ENUM,
         [](const void* p) {
             glTexSubImage3D(GL_TEXTURE_1D, 0, 0, 0, 0, 4, 1, 1, GL_RGBA, GL_BYTE, p);
         }},
        {"negative width", GL_INVALID_VALUE,
         [](const void* p) { glDrawPixels(-1, 4, GL_RGBA, GL_BYTE, p); }},
        {"sub-image of negative height", GL_INVALID_VALUE,
         [](const void* p) {
             glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, -1, GL_RGBA, GL_BYTE, p);
         }},
        {"sub-image of a missing level", GL_INVALID_OPERATION,
         [](const void* p) { glTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 2, 2, GL_RGBA, GL_BYTE, p); }},
        {"compressed sub-image of a missing level", GL_INVALID_OPERATION,
         [](const void* p) {
             // One block of 4 by 4 texels takes 8 bytes in this format, so size and format agree
             // and the missing level is all that is left to refuse.
             glCompressedTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 4, 4, kRgbDxt1, 8, p);
         }},
    };
    // The casts give both elements one type, without which the braced list could not be looped
    // over. The run with pixels shows the error that each mistake has of its own; null must not
    // put another in its place.
    for (const void* p :
         {static_cast<const void*>(pixels.data()), static_cast<const void*>(nullptr)}) {
        SCOPED_TRACE(p ? "with pixels" : "without pixels");
        for (const ImageMistake& mistake : mistakes) {
            SCOPED_TRACE(mistake.what);
            mistake.call(p);
            EXPECT_EQ(glGetError(), mistake.error);
        }
    }
    EXPECT_TRUE(drawsEverywhere());
}

TEST_F(RefusedCallsTest, ImagesWithoutPixelsAreRefusedOrLoadZeros) {
    constexpr std::size_t kTextureSize = std::size_t{4} * 4 * 4;
    constexpr std::ptrdiff_t kSubImageSize = std::ptrdiff_t{2} * 2 * 4;
    glBindTexture(GL_TEXTURE_2D, 2);
    // No byte of the texture is zero to begin with, so the zeros counted at the end come from the
    // sub-image.
    const std::vector<GLubyte> white(kTextureSize, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // What draws at once is refused; a sub-image is loaded with zeros, for the server to judge.
    expectRefused({
        {"pixels", GL_INVALID_VALUE, [] { glDrawPixels(4, 4, GL_RGBA, GL_BYTE, nullptr); }},
        {"bitmap", GL_INVALID_VALUE, [] { glBitmap(8, 8, 0, 0, 0, 0, nullptr); }},
        {"stipple", GL_INVALID_VALUE, [] { glPolygonStipple(nullptr); }},
        {"sub-image", GL_NO_ERROR,
         [] { glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 2, 2, GL_RGBA, GL_BYTE, nullptr); }},
    });
    std::vector<GLubyte> texels(kTextureSize);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The sub-image has 2 * 2 texels of four bytes, which makes 16 zeros among 64 bytes. Fewer
    // would mean that it was not loaded, more that it reached past its place or that nothing was
    // read back.
    EXPECT_EQ(std::count(texels.begin(), texels.end(), 0), kSubImageSize);
    EXPECT_TRUE(drawsEverywhere());
}

TEST_F(RefusedCallsTest, AListCannotBeginInsideAPrimitive) {
    const GLuint list = glGenLists(1);
    for (const GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
        SCOPED_TRACE(mode);
        glBegin(GL_POINTS);
        // Refused, so no list is open and the glEnd below closes the points. Had the list been
        // opened, that glEnd would have gone into it.
        glNewList(list, mode);
        glEnd();
        // Asked only after glEnd, because glGetError is itself not allowed inside a primitive.
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
        EXPECT_TRUE(drawsEverywhere());
    }
}

/// A called list leaves the client in doubt of where the server stands. A glBegin of any mode that
/// every server takes ends the doubt, so that what OpenGL forbids in the primitive is refused
/// again: client state too, which no server would see.
TEST_F(RefusedCallsTest, ClientStateIsRefusedInsideEveryPrimitiveAfterACalledList) {
    const GLuint white = glGenLists(2);
    const GLuint end = white + 1;
    glNewList(white, GL_COMPILE);
    glColor3f(1, 1, 1);
    glEndList();
    glNewList(end, GL_COMPILE);
    // Compiled and not executed, so the missing glBegin does not matter until the list is called.
    glEnd();
    glEndList();
    const struct {
        const char* what;
        GLuint list;
        bool insidePrimitive;
    } doubts[] = {
        {"after a list called outside a primitive", white, false},
        {"after a list that ends the primitive", end, true},
    };
    for (const auto& doubt : doubts) {
        SCOPED_TRACE(doubt.what);
        for (GLenum mode = GL_POINTS; mode <= GL_POLYGON; ++mode) {
            SCOPED_TRACE(testing::Message() << "glBegin(" << mode << ")");
            // The list with the glEnd needs a primitive to end. Called outside one, it would raise
            // the same error itself and hide whether glPixelStorei did.
            if (doubt.insidePrimitive) glBegin(GL_POINTS);
            glCallList(doubt.list);
            glBegin(mode);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glEnd();
            EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
            GLint alignment = 0;
            glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
            // 4 is the initial alignment in GL, so a call that raised the error and yet took
            // effect would show up as 1.
            EXPECT_EQ(alignment, 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);  // whatever became of it in this mode
        }
    }
    EXPECT_TRUE(drawsEverywhere());
}

TEST_F(RefusedCallsTest, CopiesTakeWhatTheCopyCommandTakes) {
    glBindTexture(GL_TEXTURE_1D, 1);
    glBindTexture(GL_TEXTURE_2D, 2);
    glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 0, 0, 4, 0);
    // The last row of the table depends on this size: 4 texels from offset 2 would end at 6, past
    // the 4 of the image.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, 4, 4, 0);
    ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    // An image of the same arguments would take all of these. (The imaging copies are left to
    // ReadBack in tests/multiscreen, since the server has no imaging.)
    expectRefused({
        {"1D, internal format 3", GL_INVALID_ENUM,
         [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 3, 0, 0, 4, 0); }},
        {"2D, internal format 1", GL_INVALID_ENUM,
         [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 1, 0, 0, 4, 4, 0); }},
        {"2D, internal format 4", GL_INVALID_ENUM,
         [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 4, 0, 0, 4, 4, 0); }},
        {"1D proxy", GL_INVALID_ENUM,
         [] { glCopyTexImage1D(GL_PROXY_TEXTURE_1D, 0, GL_RGB8, 0, 0, 4, 0); }},
        {"2D proxy", GL_INVALID_ENUM,
         [] { glCopyTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB8, 0, 0, 4, 4, 0); }},
        {"cube map proxy", GL_INVALID_ENUM,
         [] { glCopyTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_RGB8, 0, 0, 4, 4, 0); }},
        {"1D sub-image of a proxy", GL_INVALID_ENUM,
         [] { glCopyTexSubImage1D(GL_PROXY_TEXTURE_1D, 0, 0, 0, 0, 4); }},
        {"2D sub-image of a proxy", GL_INVALID_ENUM,
         [] { glCopyTexSubImage2D(GL_PROXY_TEXTURE_2D, 0, 0, 0, 0, 0, 4, 4); }},
        {"2D sub-image beyond the image", GL_INVALID_VALUE,
         [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 2, 2, 0, 0, 4, 4); }},
    });
}

}  // namespace
}  // namespace qor::test
