// The stand-in as a client sees it. Requests are sent by hand, so that the library has no part
// here.

#include "support/image.h"
#include "support/server_fixture.h"

#include <GL/glx.h>
#include <X11/Xlibint.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/panoramiXext.h>

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The first value of an attribute in a reply whose data are pairs.
uint32_t attribute(const WireBytes& reply, uint32_t name) {
    size_t pair = standin::kPacketSize;
    while (reply.at(pair) != name) pair += 8;
    return reply.at(pair + 4);
}

class StandIn : public ServerTest {
protected:
    XID newId() {
        LockDisplay(display);
        const XID id = XAllocID(display);
        UnlockDisplay(display);
        return id;
    }

    void send(int minorOpcode, const WireBytes& body) {
        const WireRequest request = glxRequest(minorOpcode, body);
        LockDisplay(display);
        std::memcpy(_XGetRequest(display, 0, request.size()), request.data(), request.size());
        UnlockDisplay(display);
    }

    /// The whole reply to the last request, or nothing if it was an error.
    WireBytes receive() {
        WireBytes whole;
        xReply header;
        LockDisplay(display);
        if (_XReply(display, &header, 0, xFalse)) {
            std::vector<char> data(header.generic.length * size_t{4});
            _XRead(display, data.data(), static_cast<long>(data.size()));
            whole.raw(&header, sizeof header).raw(data.data(), data.size());
        }
        UnlockDisplay(display);
        return whole;
    }

    WireBytes ask(int minorOpcode, const WireBytes& body) {
        send(minorOpcode, body);
        return receive();
    }

    WireBytes askVendor(uint32_t code, const WireBytes& arguments) {
        return ask(glx::kVendorPrivateWithReply, WireBytes().u32(code, 0).append(arguments));
    }

    std::string serverString(int screen, int name) {
        const WireBytes reply = ask(glx::kQueryServerString, WireBytes().u32(screen, name));
        return reinterpret_cast<const char*>(reply.from(32).data());
    }

    bool hasExtension(const char* name) {
        int unused = 0;
        return XQueryExtension(display, name, &unused, &unused, &unused);
    }

    /// The number of such events that have arrived since the last call.
    int takeEvents(glx::Event event) {
        XSync(display, False);
        int count = 0;
        for (XEvent queued;
             XCheckTypedEvent(display, server().glxCodes().firstEvent + event, &queued);)
            ++count;
        return count;
    }

    void listenFor(glx::Event event) {
        XESetWireToEvent(display, server().glxCodes().firstEvent + event,
                         [](Display*, XEvent* host, xEvent* wire) -> Bool {
                             host->type = wire->u.u.type;
                             return True;
                         });
    }
};

TEST_F(StandIn, PresentsItselfAsItsOptionsSay) {
    connect({.vendor = kOtherVendor, .glxMinorVersion = 2, .glxExtensions = "GLX_A GLX_B"});
    EXPECT_EQ(ask(glx::kQueryVersion, WireBytes().u32(1, 3)).slice(8, 8), WireBytes().u32(1, 2));
    EXPECT_EQ(serverString(0, 1), kOtherVendor);
    EXPECT_EQ(serverString(0, 2), "1.2");
    EXPECT_EQ(serverString(0, 3), "GLX_A GLX_B");
    EXPECT_TRUE(hasExtension("GLX"));
    EXPECT_FALSE(hasExtension("XINERAMA"));

    connect({.screens = 2, .hasGlx = false});
    EXPECT_FALSE(hasExtension("GLX"));
    EXPECT_TRUE(hasExtension("XINERAMA"));
}

TEST_F(StandIn, ScriptsTakeRequestsAndTheLogKeepsThem) {
    connect();
    server().onVendor(0x900, Action::swallow());
    server().onVendor(0x901, Action::reply(WireBytes().u32(7), WireBytes().text("abcde")));
    server().onVendor(0x902, [](const WireRequest& r) { return Action::error(r, BadValue, 9); });
    server().onGlx(glx::kQueryVersion, Action::rewrite([](WireBytes& reply) { reply.u8(5); }));
    server().onGlx(glx::kGetFBConfigs, Action::rewrite([](WireBytes& reply) { reply.resize(40); }));

    send(glx::kVendorPrivate, WireBytes().u32(0x900, 0));
    EXPECT_THAT(takeLog(), ElementsAre(glxRequest(glx::kVendorPrivate, WireBytes().u32(0x900, 0))));
    EXPECT_EQ(askVendor(0x901, {}).from(4), WireBytes().u32(2, 7).resize(28).text("abcde").pad());
    EXPECT_EQ(ask(glx::kQueryVersion, WireBytes().u32(1, 3)).from(8),
              WireBytes().u32(1, 3).resize(24).u32(5));
    EXPECT_EQ(ask(glx::kGetFBConfigs, WireBytes().u32(0)).size(), 40U);
    EXPECT_THAT(errors.takeCodes(display), IsEmpty());

    EXPECT_TRUE(askVendor(0x902, {}).empty());
    send(glx::kQueryServerString, {});
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadValue, BadLength));
}

TEST_F(StandIn, StaysInStepThroughWrappingSequenceNumbersAndBigRequests) {
    connect({.screens = 2});
    const Window window = createWindow(display, {0, 0, 8, 8});
    server().onVendor(0x900, Action::swallow());
    for (int i = 0; i < 70'000; ++i) {
        send(glx::kVendorPrivate, WireBytes().u32(0x900, 0));
        if (i % 100 == 0) XMoveWindow(display, window, i % 7, 0);
    }
    std::vector<XPoint> points(300'000);
    XDrawLines(display, window, DefaultGC(display, 0), points.data(), 300'000, CoordModeOrigin);

    const unsigned long serial = NextRequest(display);
    XMoveWindow(display, window + 1, 0, 0);
    EXPECT_EQ(serverString(0, 1), kQorVendor);
    EXPECT_THAT(errors.take(display), ElementsAre(testing::Field(&XErrorEvent::serial, serial)));
}

TEST_F(StandIn, RepliesToSgixCreationsUnlessTheyFail) {
    connect();
    const uint32_t knownConfig =
        attribute(ask(glx::kGetFBConfigs, WireBytes().u32(0)), GLX_FBCONFIG_ID);
    const auto create = [&](uint32_t config) {
        return askVendor(glx::kCreateGLXPbufferSGIX, WireBytes().u32(0, config, newId(), 8, 8));
    };
    EXPECT_FALSE(create(knownConfig).empty());
    EXPECT_TRUE(create(0).empty());
    EXPECT_EQ(errors.take(display).size(), 1U);
}

TEST_F(StandIn, GlyphsAreThoseThatTheServerDraws) {
    connect();
    const Font font = XLoadFont(display, "9x15");
    constexpr int kOriginX = 4, kOriginY = 8, kSize = 32;
    const Window window = createWindow(display, {0, 0, kSize, kSize});
    XGCValues values{.foreground = 0xffffff, .font = font};
    GC pen = XCreateGC(display, window, GCForeground | GCFont, &values);
    XDrawString(display, window, pen, kOriginX, kSize - kOriginY, "g", 1);
    XFreeGC(display, pen);

    const WireBytes record =
        askVendor(glx::kGlyphs, WireBytes().u32(0, font, 'g', 2, 0, 0)).from(32);
    EXPECT_EQ(record.at(0), record.size());
    EXPECT_EQ(record.at<int16_t>(8), 9);
    Image expected{kSize, kSize, std::vector(size_t{kSize} * kSize, kBlack)};
    for (int y = 0; y < record.at<int>(20); ++y) {
        for (int x = 0; x < record.at<int>(24); ++x) {
            if (record.at<uint8_t>(32 + y * 4 + x / 8) & 0x80 >> x % 8) {
                expected.pixels.at((kOriginY - record.at<int16_t>(12) + y) * kSize + kOriginX +
                                   record.at<int16_t>(4) + x) = kWhite;
            }
        }
    }
    EXPECT_FALSE(receive().empty());
    EXPECT_EQ(receive().from(32), WireBytes().u32(0));
    EXPECT_GT(expected.count(kWhite), 0);
    EXPECT_EQ(readImage(display, window), expected);

    EXPECT_TRUE(askVendor(glx::kGlyphs, WireBytes().u32(0, window, 'g', 1, 0, 0)).empty());
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadFont));
}

TEST_F(StandIn, EachScreenHasAColumnConfigurationsAndDrawables) {
    connect({.screens = 3});
    const Window root = DefaultRootWindow(display);
    XPanoramiXInfo info{};
    ASSERT_TRUE(XPanoramiXGetState(display, root, &info));
    ASSERT_TRUE(XPanoramiXGetScreenCount(display, root, &info));
    ASSERT_TRUE(XPanoramiXGetScreenSize(display, root, 2, &info));
    EXPECT_EQ(std::tuple(info.State, info.ScreenCount, info.width, info.height),
              std::tuple(1, 3, 342, 768));

    EXPECT_EQ(ask(glx::kGetFBConfigs, WireBytes().u32(2)).from(8),
              ask(glx::kGetFBConfigs, WireBytes().u32(0)).from(8));
    EXPECT_EQ(serverString(2, 3), serverString(0, 3));

    const Window window = createWindow(display, {5, 6, 70, 80});
    const WireBytes drawables = askVendor(glx::kScreenDrawables, WireBytes().u32(window));
    ASSERT_EQ(drawables.size(), 76U);
    EXPECT_EQ(drawables.slice(8, 8), WireBytes().u32(3, window));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, drawables.at(20), &attributes));
    EXPECT_EQ(attributes.width, 70);
}

TEST_F(StandIn, AGlxPixmapIsKnownOnEachScreenByItsXPixmap) {
    connect({.screens = 2});
    const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 24, 16, 24);
    const VisualID visual = XVisualIDFromVisual(DefaultVisual(display, 0));
    send(glx::kCreateGLXPixmap, WireBytes().u32(0, visual, pixmap, newId()));

    const WireBytes reply =
        ask(glx::kGetDrawableAttributes, WireBytes().u32(standin::perScreenDrawable(pixmap, 1)));
    EXPECT_EQ(attribute(reply, GLX_WIDTH), 24U);
    EXPECT_EQ(attribute(reply, GLX_SCREEN), 1U);
}

TEST_F(StandIn, TheHeadlessServerDrawsForAnIndirectContext) {
    constexpr int kClear = 127, kClearColor = 130;
    connect();
    const Window window = createWindow(display, {0, 0, 8, 8});
    const XID context = newId();
    const VisualID visual = XVisualIDFromVisual(DefaultVisual(display, 0));
    send(glx::kCreateContext, WireBytes().u32(context, visual, 0, None, False));
    const uint32_t tag = ask(glx::kMakeCurrent, WireBytes().u32(window, context, 0)).at(8);
    send(glx::kRender, WireBytes()
                           .u32(tag)
                           .u16(20, kClearColor)
                           .f32(1, 1, 0, 1)
                           .u16(8, kClear)
                           .u32(GL_COLOR_BUFFER_BIT));
    send(glx::kSwapBuffers, WireBytes().u32(tag, window));
    EXPECT_EQ(readImage(display, window).count(kYellow), 64);
}

TEST_F(StandIn, SendsEventsOnDemandAndWhenAnyClientMovesAWindow) {
    connect({.screens = 2});
    listenFor(glx::kConfigurationNotify);
    listenFor(glx::kCollaborationDisable);
    const Window window = createWindow(display, {0, 0, 8, 8});
    askVendor(glx::kScreenDrawables, WireBytes().u32(window));

    XResizeWindow(display, window, 9, 9);
    EXPECT_EQ(takeEvents(glx::kConfigurationNotify), 1);
    XMoveWindow(openDisplay(server().displayName()).get(), window, 600, 0);
    EXPECT_EQ(takeEvents(glx::kConfigurationNotify), 1);
    server().sendEvent(glx::kCollaborationDisable);
    EXPECT_EQ(takeEvents(glx::kCollaborationDisable), 1);
}

}  // namespace
}  // namespace qor::test
