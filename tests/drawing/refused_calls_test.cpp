// Mistakes of the application give the same GL error on every road, and leave every screen able to
// go on drawing.

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

struct Mistake {
    const char* what;
    GLenum error;
    void (*call)();
};

class RefusedCallsTest : public DrawingTest {
protected:
    void expectRefused(std::initializer_list<Mistake> mistakes) {
        for (const Mistake& mistake : mistakes) {
            SCOPED_TRACE(mistake.what);
            mistake.call();
            EXPECT_EQ(glGetError(), mistake.error);
        }
    }
};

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

TEST_F(RefusedCallsTest, AListCannotBeginInsideAPrimitive) {
    const GLuint list = glGenLists(1);
    for (const GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
        SCOPED_TRACE(mode);
        glBegin(GL_POINTS);
        glNewList(list, mode);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
        EXPECT_TRUE(drawsEverywhere());
    }
}

TEST_F(RefusedCallsTest, CopiesTakeWhatTheCopyCommandTakes) {
    glBindTexture(GL_TEXTURE_1D, 1);
    glBindTexture(GL_TEXTURE_2D, 2);
    glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 0, 0, 4, 0);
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
