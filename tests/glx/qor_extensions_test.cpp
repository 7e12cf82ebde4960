// Video resize and the transparent index, where the server answers for them.

#include "glx_fixture.h"

#include <cmath>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using VideoResize = WireTest;

// Checks two extension calls by what they send and what they return. The video resize test sets a
// factor on two windows, reads the first back and compares all three requests byte for byte; the
// window that isn't current goes out with a zero tag. The transparent index tests connect through
// `start`, which makes an underlay and an overlay window, and look pairs up through `index`. With
// an underlay the answer comes from a vendor request, without one from a property of the root
// window.
TEST_F(VideoResize, CarriesTheTagForTheCurrentDrawableOnly) {
    const Window other = createWindow(display, kSmallWindow);
    float factor = 0;
    EXPECT_EQ(glXVideoResizeQOR(display, gl->window, 0.5F), Success);
    EXPECT_EQ(glXVideoResizeQOR(display, other, 1), Success);
    EXPECT_EQ(glXGetVideoResizeQOR(display, gl->window, &factor), Success);

    EXPECT_EQ(factor, 0.5F);
    EXPECT_THAT(
        takeRequests(),
        ElementsAre(
            vendorPrivate(glx::kVideoResize, WireBytes().u32(gl->window).f32(0.5)),
            glxRequest(glx::kVendorPrivate, WireBytes().u32(glx::kVideoResize, 0, other).f32(1)),
            vendorPrivateWithReply(glx::kGetVideoResize, WireBytes().u32(gl->window, 0))));
}

TEST_F(VideoResize, ABadFactorOrARefusalChangesNothing) {
    // NaN compares false with everything, so a plain test for too small or too large would let it
    // pass.
    for (const float factor : {0.0F, -1.0F, 1.5F, NAN}) {
        EXPECT_EQ(glXVideoResizeQOR(display, gl->window, factor), GLX_BAD_VALUE) << factor;
    }
    EXPECT_THAT(takeRequests(), IsEmpty());

    server().onVendor(glx::kGetVideoResize, refusal());
    float factor = kUntouched;
    glXGetVideoResizeQOR(display, gl->window, &factor);
    EXPECT_EQ(factor, kUntouched);
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch));
}

class TransparentIndex : public GlxTest {
protected:
    void start(const std::string& extensions) {
        connectWithConfigs({{}, {{GLX_LEVEL, 1}}}, {.glxExtensions = extensions});
        underlay = windowOf(visual(1));
        overlay = windowOf(visual(2));
    }

    Window windowOf(const XVisualInfo& info) { return createWindow(display, kSmallWindow, &info); }

    // Gives the index or nothing; each failed lookup also checks that the output kept its old
    // value.
    std::optional<unsigned> index(Window above, Window below) {
        unsigned value = kUntouched;
        if (glXGetTransparentIndexQOR(display, above, below, &value)) return value;
        EXPECT_EQ(value, kUntouched);
        return std::nullopt;
    }

    Window underlay = None;
    Window overlay = None;
};

TEST_F(TransparentIndex, OverAnUnderlayItComesFromAServerThatOffersIt) {
    start("GLX_QOR_get_transparent_index");
    EXPECT_EQ(index(overlay, underlay), std::nullopt);

    server().onVendor(glx::kTransparentIndex, Action::reply(WireBytes().u32(True, 42)));
    EXPECT_EQ(index(overlay, underlay), 42U);
    EXPECT_EQ(takeLog().back(), vendorRequest(glx::kVendorPrivateWithReply, glx::kTransparentIndex,
                                              WireBytes().u32(0, overlay, underlay)));
    EXPECT_EQ(index(underlay, overlay), std::nullopt) << "level 0 is no overlay";
    EXPECT_EQ(index(overlay, windowOf(visual(3))), std::nullopt) << "that underlay has no GL";

    // A longer name that merely begins with the extension's name must not count, even with an
    // answer scripted.
    start("GLX_QOR_get_transparent_index_2");
    server().onVendor(glx::kTransparentIndex, Action::reply(WireBytes().u32(True, 42)));
    EXPECT_EQ(index(overlay, underlay), std::nullopt);
}

TEST_F(TransparentIndex, WithoutAnUnderlayItComesFromTheRootWindow) {
    start("");
    EXPECT_EQ(index(overlay, None), std::nullopt);

    const Atom property = XInternAtom(display, "SERVER_OVERLAY_VISUALS", False);
    const VisualID id = visual(2).visualid;
    // Only the last row fits: the first has another visual's ID, and the second has 2 where 1 is
    // needed. Xlib takes 32-bit property data as an array of longs.
    const unsigned long entries[][4] = {{id + 1, 1, 10, 1}, {id, 2, 20, 1}, {id, 1, 30, 1}};
    const auto publish = [&](int format, int values) {
        XChangeProperty(display, DefaultRootWindow(display), property, property, format,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(entries), values);
    };
    publish(32, 12);
    EXPECT_EQ(index(overlay, None), 30U);
    // One value short, the third row is incomplete, and its 30 must not be used.
    publish(32, 11);
    EXPECT_EQ(index(overlay, None), std::nullopt);
    // The same bytes in units of 8 bits must not be read as rows.
    publish(8, sizeof entries);
    EXPECT_EQ(index(overlay, None), std::nullopt);
}

}  // namespace
}  // namespace qor::test
