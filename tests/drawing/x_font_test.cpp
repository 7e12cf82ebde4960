/*
 * Draws one line of text twice, by the X server into a pixmap and by GL from display lists made of
 * the same font, and expects equal pictures.
 */
#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

using XFontDrawing = DrawingTest;

TEST_F(XFontDrawing, TextLooksAsTheServerDrawsItWhateverTheUnpackModes) {
    constexpr std::string_view kText = "The quick, gawky_ |W| jumps over {it}.";
    constexpr int kLeft = 12;
    constexpr int kBaseline = 100;
    constexpr int kGlyphs = '~' - ' ' + 1;
    const Font font = XLoadFont(display, "fixed");

    const Pixmap expected = XCreatePixmap(display, gl->window, kSize, kSize, gl->visual->depth);
    XGCValues values{.foreground = 0, .font = font};
    GC pen = XCreateGC(display, expected, GCForeground | GCFont, &values);
    XFillRectangle(display, expected, pen, 0, 0, kSize, kSize);
    XSetForeground(display, pen, 0xFFFFFF);
    // X counts rows from the top and GL from the bottom, hence kSize - 100 here and 100 there.
    XDrawString(display, expected, pen, kLeft, kSize - kBaseline, kText.data(), kText.size());
    XFreeGC(display, pen);

    // Neither mode is GL's default, and glXUseXFont may neither draw by them nor leave them
    // changed.
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLuint lists = glGenLists(kGlyphs);
    glXUseXFont(font, ' ', kGlyphs, static_cast<int>(lists));
    usePixelCoordinates();
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2i(kLeft, kBaseline);
    // glCallLists adds the base to each character: 'A' (65) calls lists + 33.
    glListBase(lists - ' ');
    glCallLists(kText.size(), GL_UNSIGNED_BYTE, kText.data());

    const Image picture = present();
    // Two empty pictures would be equal too.
    EXPECT_GT(picture.count(kWhite), 0);
    EXPECT_EQ(picture, readImage(display, expected));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);
}

}  // namespace
}  // namespace qor::test
