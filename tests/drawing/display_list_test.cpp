#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

using DisplayListTest = DrawingTest;

TEST_F(DisplayListTest, DrawsWhenCalledAndOnlyThenUnlessAlsoExecuted) {
    usePixelCoordinates();
    const GLuint inner = glGenLists(2);
    const GLuint outer = inner + 1;
    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(inner, GL_COMPILE);
    glRecti(0, 0, kSize, 10);
    glEndList();
    EXPECT_EQ(present().count(kWhite), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(outer, GL_COMPILE_AND_EXECUTE);
    glCallList(inner);
    glTranslatef(0, 20, 0);
    glEndList();
    glColor3f(1, 0, 0);
    glCallList(outer);
    glCallList(outer);

    const Image image = present();
    EXPECT_EQ(image.count(kWhite), kSize * 10);
    EXPECT_EQ(image.count(kRed), kSize * 20);
    EXPECT_EQ(image.at(250, 45), kRed);
}

TEST_F(DisplayListTest, ADeletedListIsGone) {
    const GLuint list = glGenLists(1);
    glClear(GL_COLOR_BUFFER_BIT);
    glNewList(list, GL_COMPILE);
    glRecti(-1, -1, 1, 1);
    glEndList();
    EXPECT_TRUE(glIsList(list));

    glDeleteLists(list, 1);
    EXPECT_FALSE(glIsList(list));
    glCallList(list);
    EXPECT_EQ(present().count(kWhite), 0);
}

}  // namespace
}  // namespace qor::test
