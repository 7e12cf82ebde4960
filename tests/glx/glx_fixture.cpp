#include "glx_fixture.h"

#include <span>
#include <stdexcept>

namespace qor::test {

void clearTo(Rgb color) {
    const auto fraction = [](uint8_t channel) { return static_cast<float>(channel) / 255; };
    glClearColor(fraction(color.red), fraction(color.green), fraction(color.blue), 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Reads the lower left pixel, the origin of GL's window coordinates, and drops its alpha.
Rgb readPixel() {
    GLubyte pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

const ConfigNames kGlx13ConfigNames = {glXChooseFBConfig, glXGetFBConfigAttrib,
                                       glXGetVisualFromFBConfig};

// The SGIX choice takes a list that is not const, so a lambda gives it the signature of the GLX
// 1.3 one, and usualConfig can run through either set.
const ConfigNames kSgixConfigNames = {
    [](Display* dpy, int screen, const int* attributes, int* count) {
        return glXChooseFBConfigSGIX(dpy, screen, const_cast<int*>(attributes), count);
    },
    glXGetFBConfigAttribSGIX,
    glXGetVisualFromFBConfigSGIX,
};

StandInServer::Script refusal() {
    return [](const WireRequest& request) { return Action::error(request, BadMatch); };
}

// The options are a copy, and direct access goes off whatever the caller set.
void GlxTest::connectIndirect(StandInOptions options) {
    options.directAccess = false;
    connect(options);
}

// Connecting comes first, because the defaults below look up the server's visuals through the
// display.
void GlxTest::connectWithConfigs(const std::vector<Attributes>& configs, StandInOptions options) {
    constexpr size_t kPairs = 50;  // those that are left over are zero
    connectIndirect(std::move(options));
    WireBytes data;
    int number = 0;
    for (Attributes config : configs) {
        ++number;
        // insert leaves existing keys alone, so a test's own values win: a GLX_VISUAL_ID of None
        // stays None.
        config.insert({{GLX_FBCONFIG_ID, number},
                       {GLX_VISUAL_ID, visual(number).visualid},
                       {GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR},
                       {GLX_RENDER_TYPE, GLX_RGBA_BIT},
                       {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT},
                       {GLX_TRANSPARENT_TYPE, GLX_NONE},
                       {GLX_CONFIG_CAVEAT, GLX_NONE}});
        for (const auto& [attribute, value] : config) data.u32(attribute, value);
        // Each pair takes two 32-bit words, so a configuration fills 50 * 8 = 400 bytes and the
        // second one ends at 800. A configuration must therefore not have more than 50 attributes.
        data.resize(number * kPairs * 8);
    }
    server().onGlx(glx::kGetFBConfigs, Action::reply(WireBytes().u32(number, kPairs), data));
}

// Numbers start at 1 and follow Xlib's order of the TrueColor visuals with the default depth of
// screen 0.
XVisualInfo GlxTest::visual(int number) const {
    XVisualInfo wanted{.depth = DefaultDepth(display, 0), .c_class = TrueColor};
    int count = 0;
    const XOwned<XVisualInfo> visuals(
        XGetVisualInfo(display, VisualDepthMask | VisualClassMask, &wanted, &count));
    if (number > count) throw std::runtime_error("the server has too few visuals");
    return visuals.get()[number - 1];
}

// Returns the number of the chosen visual, or 0 if none fits.
int GlxTest::chooseVisual(std::vector<int> attributes) const {
    attributes.push_back(None);
    const XOwned<XVisualInfo> chosen(glXChooseVisual(display, 0, attributes.data()));
    if (!chosen) return 0;
    // The search has no bound of its own: for a visual outside the numbered ones, visual() throws
    // once the numbers run out.
    int number = 1;
    while (visual(number).visualid != chosen->visualid) ++number;
    return number;
}

std::vector<int> GlxTest::chooseIds(std::vector<int> attributes) const {
    attributes.push_back(None);
    int count = kUntouched;
    const XOwned<GLXFBConfig> configs(glXChooseFBConfig(display, 0, attributes.data(), &count));
    // No array must mean a count of zero. The count starts as kUntouched, so a query that never
    // writes it fails here.
    EXPECT_EQ(configs == nullptr, count == 0);
    return idsOf(configs.get(), count);
}

// Keeps the order of the array, which the tests of sorting rely on.
std::vector<int> GlxTest::idsOf(GLXFBConfig* configs, int count) const {
    std::vector<int> ids;
    for (GLXFBConfig config : std::span(configs, count)) {
        ids.push_back(attributeOf(config, GLX_FBCONFIG_ID));
    }
    return ids;
}

GLXFBConfig GlxTest::usualConfig(const ConfigNames& names) const {
    const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT | GLX_PIXMAP_BIT | GLX_PBUFFER_BIT,
                              GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, None};
    int count = 0;
    const XOwned<GLXFBConfig> configs(names.choose(display, 0, attributes, &count));
    for (GLXFBConfig config : std::span(configs.get(), count)) {
        const XOwned<XVisualInfo> info(names.visual(display, config));
        // Starts as True so that a query that fails rules the configuration out.
        int doubleBuffer = True;
        names.attribute(display, config, GLX_DOUBLEBUFFER, &doubleBuffer);
        // The handle outlives the array, since freeing the array frees only the list of handles.
        if (info && info->depth == 24 && !doubleBuffer) return config;
    }
    throw std::runtime_error("the server has no usual configuration");
}

// Returns kUntouched if the query fails without writing, which tests use to expect a refusal.
int GlxTest::attributeOf(GLXFBConfig config, int attribute) const {
    int value = kUntouched;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

XOwned<XVisualInfo> GlxTest::visualOf(GLXFBConfig config) const {
    return XOwned<XVisualInfo>(glXGetVisualFromFBConfig(display, config));
}

// A vendor request starts with its code and a context tag; the zero tag stands for no current
// context.
WireRequest GlxTest::vendorRequest(int minorOpcode, uint32_t code, const WireBytes& arguments) {
    return glxRequest(minorOpcode, WireBytes().u32(code, 0).append(arguments));
}

}  // namespace qor::test
