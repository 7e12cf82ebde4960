// What goes wrong when one screen runs ahead of another, or does a step twice.

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

class OrderingTest : public DrawingTest {
protected:
    static Rgb colorOf(int row) { return {static_cast<uint8_t>(row), 128, 0}; }

    // The rows are drawn in one go and counted only at the end, so a draw that takes the texture
    // or color of an earlier or later row leaves one color short of kSize pixels and another with
    // too many.
    template <typename Draw>
    void expectEachRowInItsColor(Draw draw) {
        usePixelCoordinates();
        for (int row = 0; row < kSize; ++row) draw(row, colorOf(row));
        const Image image = present();
        for (int row = 0; row < kSize; ++row) ASSERT_EQ(image.count(colorOf(row)), kSize) << row;
    }
};

TEST_F(OrderingTest, OneTextureNameIsDefinedAndDeletedOverAndOver) {
    glEnable(GL_TEXTURE_2D);
    expectEachRowInItsColor([](int row, Rgb color) {
        const GLuint name = 1;
        glBindTexture(GL_TEXTURE_2D, name);
        // A single texel is a complete set of mipmaps, so the default minification filter works
        // without further levels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &color);
        glRecti(0, row, kSize, row + 1);
        // Even rows keep the texture, so the next row redefines a living name; odd rows delete it,
        // so the next row starts afresh.
        if (row % 2) glDeleteTextures(1, &name);
    });
}

TEST_F(OrderingTest, OneListIsDefinedAndDeletedOverAndOver) {
    expectEachRowInItsColor([](int row, Rgb color) {
        glNewList(1, row % 2 ? GL_COMPILE : GL_COMPILE_AND_EXECUTE);
        glColor3ub(color.red, color.green, color.blue);
        glEndList();
        // White hides the color that GL_COMPILE_AND_EXECUTE has already set, so the row's color
        // can only come from the call.
        glColor3f(1, 1, 1);
        glCallList(1);
        if (row % 3 == 0) glDeleteLists(1, 1);
        glRecti(0, row, kSize, row + 1);
    });
}

TEST_F(OrderingTest, AListMayBeOpenAcrossBindingsAndEndInsideAPrimitive) {
    glNewList(1, GL_COMPILE);
    glXMakeCurrent(display, None, nullptr);
    gl->makeCurrent();
    glBegin(GL_TRIANGLES);
    glEndList();
    glNewList(2, GL_COMPILE);
    glVertex2i(-1, -1);
    // The long side passes through (1, 1), so this one triangle covers the whole clip square.
    glVertex2i(3, -1);
    glVertex2i(-1, 3);
    glEnd();
    glEndList();

    glCallList(1);
    glCallList(2);
    EXPECT_EQ(present().count(kWhite), kSize * kSize);
}

TEST_F(OrderingTest, ACopyIsScaledOnce) {
    usePixelCoordinates();
    glClear(GL_COLOR_BUFFER_BIT);
    glRecti(0, 0, kSize, 1);
    glPixelTransferf(GL_RED_SCALE, 0.5F);
    glRasterPos2i(0, 1);
    glCopyPixels(0, 0, kSize, 1, GL_COLOR);
    // Half of 255 is about 128; scaling twice would give 64.
    EXPECT_THAT(present().at(kSize - 1, 1), isNear({128, 255, 255}));
}

}  // namespace
}  // namespace qor::test
