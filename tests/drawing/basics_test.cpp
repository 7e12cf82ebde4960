/*
 * Checks a clear and a rectangle pixel by pixel in a window that spans several screens.
 */
#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

using Basics = DrawingTest;

TEST_F(Basics, AClearReachesTheWholeWindowAtTheSwap) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    // The clear is still in the back buffer, even after glFinish.
    EXPECT_EQ(readImage(display, gl->window).count(kBlue), 0);
    EXPECT_EQ(present().count(kBlue), kSize * kSize);
}

TEST_F(Basics, ABandAcrossAllScreensCoversExactlyItsPixels) {
    usePixelCoordinates();
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glRecti(10, 20, 250, 30);

    const Image image = present();
    // The far edges are left out: x runs 10 to 249.
    EXPECT_EQ(image.count(kRed), 240 * 10);
    EXPECT_EQ(image.at(10, 20), kRed);
    EXPECT_EQ(image.at(249, 29), kRed);
}

}  // namespace
}  // namespace qor::test
