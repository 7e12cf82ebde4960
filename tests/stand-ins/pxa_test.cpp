/*
 * Checks when a drawable can be grabbed for direct access, and what a grab tells about the device
 * and about the window's place on each screen. Each successful grab is released again by the test
 * that took it.
 */
#include "support/server_fixture.h"

#include <sys/stat.h>

#include "pxa/pxa.h"

namespace qor::test {
namespace {

using standin::perScreenDrawable;
using testing::IsEmpty;

using Pxa = ServerTest;

TEST_F(Pxa, GrabsSucceedOnlyWhereTheServerOffersDirectAccess) {
    const auto grabRoot = [&] { return XPxaGrabDrawable(display, DefaultRootWindow(display)); };
    connectToHeadless();
    EXPECT_EQ(grabRoot(), nullptr);
    connect({.directAccess = false});
    EXPECT_EQ(grabRoot(), nullptr);

    connect();
    PxaGrab* grab = grabRoot();
    ASSERT_NE(grab, nullptr);
    struct stat named {
    }, opened{};
    // The name and the open descriptor must lead to the same device, so their device numbers are
    // compared.
    ASSERT_EQ(stat(pxa_draw_devname(grab), &named), 0);
    ASSERT_EQ(fstat(pxa_draw_devfd(grab), &opened), 0);
    EXPECT_TRUE(S_ISCHR(opened.st_mode));
    EXPECT_EQ(opened.st_rdev, named.st_rdev);
    XPxaUnGrabDrawable(grab);
}

TEST_F(Pxa, AWindowIsEmptyOnTheScreensThatItDoesNotTouch) {
    connect({.screens = 4});
    const Window window = createWindow(display, {0, 0, 256, 10});
    const auto screensTouched = [&] {
        XSync(display, False);
        std::vector<int> screens;
        for (int screen = 0; screen < 4; ++screen) {
            PxaGrab* grab = XPxaGrabDrawable(display, perScreenDrawable(window, screen));
            if (!pxa_draw_empty(grab)) screens.push_back(screen);
            XPxaUnGrabDrawable(grab);
        }
        return screens;
    };

    // Each screen is 256 wide and 768 high. At x 511 the window covers columns 511 to 766, the
    // last of screen 1 and most of screen 2.
    const struct {
        int x, y;
        std::vector<int> screens;
    } cases[] = {{0, 0, {0}},       {1, 0, {0, 1}}, {768, 767, {3}},
                 {511, -9, {1, 2}}, {-256, 0, {}},  {0, 768, {}}};
    for (const auto& [x, y, screens] : cases) {
        XMoveWindow(display, window, x, y);
        EXPECT_EQ(screensTouched(), screens) << x << ", " << y;
    }
    // The last case left the window on no screen, so it goes back first; otherwise the check would
    // pass without the destruction.
    XMoveWindow(display, window, 0, 0);
    XDestroyWindow(display, window);
    EXPECT_THAT(screensTouched(), IsEmpty());
}

}  // namespace
}  // namespace qor::test
