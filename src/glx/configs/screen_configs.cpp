/*
 * Fills a display's screen records from the server's lists of visuals and framebuffer
 * configurations. Both replies open with the same two counts, which are checked against what the
 * reply holds before an array is allocated and a reader fills it entry by entry. Screens are
 * visited in order, because the choice between the two lists and the last known colour masks carry
 * over from one screen to the next. If any screen fails, the records of all of them are freed
 * again.
 */
#include "glx/configs/screen_configs.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "base/checked_size.h"
#include "base/extension_list.h"
#include "base/heap.h"
#include "glx/configs/config_attributes.h"
#include "glx/glx_strings.h"
#include "glx/xlib_guards.h"
#include "wire/request.h"

namespace qor {
namespace {

/// The header of both replies. An entry's items are words for a visual, and attribute-value pairs
/// for a framebuffer configuration.
struct ListShape {
    uint32_t entryCount;
    uint32_t itemsPerEntry;

    bool fitsIn(const Reply& reply, std::size_t itemSize) const {
        // Both counts come from the server, and their product could wrap in plain 32-bit
        // arithmetic. Ten visuals of 18 four-byte words need 720 bytes.
        return (CheckedSize(entryCount) * itemsPerEntry * itemSize).atMost(reply.remaining());
    }
};

// Read from the reply as it stands, so its layout must stay that of the wire: two 32-bit words,
// attribute first.
struct AttributePair {
    int32_t attribute;
    int32_t value;
};

/// What the leading words of a visual mean. The RGBA flag lands in `renderTypeBits`.
constexpr ConfigField kVisualProperties[] = {
    &GlxFBConfig::visualId,      &GlxFBConfig::visualClass,    &GlxFBConfig::renderTypeBits,
    &GlxFBConfig::redSize,       &GlxFBConfig::greenSize,      &GlxFBConfig::blueSize,
    &GlxFBConfig::alphaSize,     &GlxFBConfig::accumRedSize,   &GlxFBConfig::accumGreenSize,
    &GlxFBConfig::accumBlueSize, &GlxFBConfig::accumAlphaSize, &GlxFBConfig::doubleBuffer,
    &GlxFBConfig::stereo,        &GlxFBConfig::bufferSize,     &GlxFBConfig::depthSize,
    &GlxFBConfig::stencilSize,   &GlxFBConfig::auxBuffers,     &GlxFBConfig::level,
};
// The length of the table, 18 words. Refusing shorter visuals also keeps the subtraction in
// readVisualConfig() from wrapping.
constexpr std::size_t kMinVisualProperties = std::size(kVisualProperties);
constexpr std::size_t kMaxVisualProperties = 500;

// Ties an X visual class to the GLX token for it. readVisualConfig() looks up by class,
// readFBConfig() by token.
struct VisualKind {
    int visualClass;
    int xVisualType;
};

constexpr VisualKind kVisualKinds[] = {
    {TrueColor, GLX_TRUE_COLOR},     {DirectColor, GLX_DIRECT_COLOR},
    {PseudoColor, GLX_PSEUDO_COLOR}, {StaticColor, GLX_STATIC_COLOR},
    {GrayScale, GLX_GRAY_SCALE},     {StaticGray, GLX_STATIC_GRAY},
};

struct PixelMasks {
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
};

// Red is in the lowest byte and alpha in the highest. These also serve configurations without a
// visual until the first visual is found.
constexpr PixelMasks kByteMasks = {0xff, 0xff00, 0xff0000, 0xff000000};

// At 8 bits, red and green get three bits each and blue the top two. At 16, red covers the whole
// value and the others stay zero, as all four do for an unlisted size.
constexpr PixelMasks masksForBufferSize(int bufferSize) {
    switch (bufferSize) {
        case 32:
        case 24: return kByteMasks;
        case 16: return {.red = 0xffff};
        case 8: return {.red = 0x7, .green = 0x38, .blue = 0xc0};
        default: return {};
    }
}

// X names no alpha mask, so alpha gets the bits that the colours leave: 0xff0000, 0xff00 and 0xff
// give 0xff000000. Without colour masks that would be every bit, but setMasks() then replaces all
// four, since red is zero.
PixelMasks masksOf(const XVisualInfo& visual) {
    const auto red = static_cast<uint32_t>(visual.red_mask);
    const auto green = static_cast<uint32_t>(visual.green_mask);
    const auto blue = static_cast<uint32_t>(visual.blue_mask);
    return {red, green, blue, ~(red | green | blue)};
}

/// Masks without red are those of a colour-mapped visual, or of none that the screen has.
void setMasks(GlxFBConfig& config, PixelMasks masks) {
    if (masks.red == 0) masks = masksForBufferSize(config.bufferSize);
    config.redMask = masks.red;
    config.greenMask = masks.green;
    config.blueMask = masks.blue;
    config.alphaMask = masks.alpha;
}

/// A configuration without a visual takes `latest`: the masks of the last one that had a visual.
void deriveMasks(GlxScreenRecord& screen, PixelMasks& latest) {
    const ScreenVisuals visuals(screen.display, screen.screen);
    for (GlxFBConfig& config : configsOf(screen)) {
        const auto id = static_cast<VisualID>(config.visualId);
        const XVisualInfo* visual = std::ranges::find(visuals, id, &XVisualInfo::visualid);
        const bool found = visual != visuals.end();
        // A visual that is found updates `latest` before the next line uses it. An ID that the
        // screen lacks passes zeros instead, so its masks follow from the buffer size.
        if (found) latest = masksOf(*visual);
        setMasks(config, found || id == None ? latest : PixelMasks{});
    }
}

/// The reply is known to hold the visual's words.
void readVisualConfig(Reply& reply, std::size_t propertyCount, GlxFBConfig& config) {
    // The table is in wire order, so each read must consume exactly one word.
    for (const ConfigField field : kVisualProperties) {
        config.*field = reply.read<int32_t>().value_or(0);
    }
    // Moves on to the next visual: with 20 words to each, two are passed over here.
    reply.skip((propertyCount - kMinVisualProperties) * kWordSize);

    // Until here the field holds the server's flag, where any nonzero value means RGBA.
    config.renderTypeBits = config.renderTypeBits ? GLX_RGBA_BIT : GLX_COLOR_INDEX_BIT;
    config.transparentType = GLX_NONE;
    config.configCaveat = GLX_NONE;
    config.drawableType = GLX_WINDOW_BIT | GLX_PIXMAP_BIT;
    config.xRenderable = True;
    for (const VisualKind kind : kVisualKinds) {
        if (kind.visualClass == config.visualClass) config.xVisualType = kind.xVisualType;
    }
    setMasks(config, masksForBufferSize(config.bufferSize));
}

/// The reply is known to hold the configuration's pairs.
void readFBConfig(Reply& reply, std::size_t pairCount, GlxFBConfig& config) {
    for (std::size_t i = 0; i < pairCount; ++i) {
        const AttributePair pair = reply.read<AttributePair>().value_or(AttributePair{});
        // An unknown attribute has a null field. Its value has been read all the same, so the next
        // pair still starts in the right place. If an attribute is repeated, the last value stays.
        if (const ConfigField field = fbConfigField(pair.attribute)) config.*field = pair.value;
    }
    // Only the low byte counts: 0x101 becomes 1, and 0x100 becomes 0.
    config.xRenderable = static_cast<uint8_t>(config.xRenderable);
    // Waits until all pairs are read, since the visual type may come anywhere among them.
    for (const VisualKind kind : kVisualKinds) {
        if (kind.xVisualType == config.xVisualType) config.visualClass = kind.visualClass;
    }
}

bool readConfigs(Reply& reply, ListShape shape, decltype(&readFBConfig) readConfig,
                 GlxScreenRecord& screen) {
    // The screen owns the array from here on, so a later failure leaves it to freeScreenRecords().
    screen.configs = allocateArray<GlxFBConfig>(shape.entryCount).release();
    if (!screen.configs) return false;
    screen.configsLength = static_cast<int>(shape.entryCount);
    for (GlxFBConfig& config : configsOf(screen)) {
        config.screen = screen.screen;
        readConfig(reply, shape.itemsPerEntry, config);
    }
    return true;
}

/// Counts the screen's visuals, and with `asConfigs` also makes them its configurations.
bool fetchVisualConfigs(const GlxDisplayPrivate& display, GlxScreenRecord& screen, bool asConfigs) {
    Request request(connectionOf(display), GlxRequest::GetVisualConfigs, {screen.screen});
    Reply reply = request.awaitReply();
    if (!reply) return false;
    const auto shape = reply.fields<ListShape>();
    // Tested before the shape, so that an empty list passes whatever its item count says.
    if (shape.entryCount == 0) return true;
    if (shape.itemsPerEntry < kMinVisualProperties || shape.itemsPerEntry > kMaxVisualProperties ||
        !shape.fitsIn(reply, kWordSize)) {
        return false;
    }
    screen.visualConfigCount = static_cast<int>(shape.entryCount);
    // Without `asConfigs` only the count is wanted, and the visuals' words stay unread.
    return !asConfigs || readConfigs(reply, shape, readVisualConfig, screen);
}

bool fetchFBConfigs(const GlxDisplayPrivate& display, GlxScreenRecord& screen) {
    const Connection connection = connectionOf(display);
    Request request = hasGlx13(display)
                          ? Request(connection, GlxRequest::GetFBConfigs, {screen.screen})
                          : Request(connection, GlxRequest::VendorPrivateWithReply,
                                    {VendorCode::GetFBConfigsSGIX, kNoContextTag, screen.screen});
    Reply reply = request.awaitReply();
    if (!reply) return false;
    const auto shape = reply.fields<ListShape>();
    if (shape.entryCount == 0) return true;
    // Zero items would make the product in fitsIn() zero, and any entry count would pass and size
    // the allocation.
    if (shape.itemsPerEntry == 0 || !shape.fitsIn(reply, sizeof(AttributePair))) return false;
    screen.configCount = static_cast<int>(shape.entryCount);
    return readConfigs(reply, shape, readFBConfig, screen);
}

// Before GLX 1.3 the screen's extension string decides. If it can't be had, the answer is no.
bool offersFBConfigs(const GlxDisplayPrivate& display, int screen) {
    if (hasGlx13(display)) return true;
    const HeapPtr<char[]> extensions =
        QueryServerString(connectionOf(display), screen, GLX_EXTENSIONS);
    return extensions && checkExtension("GLX_SGIX_fbconfig", extensions.get());
}

bool fetchAllScreens(GlxDisplayPrivate& display) {
    // Once false it stays so: if screen 1 has none, screen 2 uses its visuals even if it offers
    // configurations, while screen 0 keeps those it has.
    bool useFBConfigs = true;  // until the first screen that has none
    PixelMasks latestMasks = kByteMasks;
    int index = 0;
    for (GlxScreenRecord& screen : screenRecordsOf(display)) {
        screen.display = display.display;
        screen.screen = index++;
        if (!offersFBConfigs(display, screen.screen)) useFBConfigs = false;

        // Asked in either case, since a screen whose visual count is zero isn't asked for
        // framebuffer configurations.
        if (!fetchVisualConfigs(display, screen, /*asConfigs=*/!useFBConfigs)) return false;
        if (!useFBConfigs || screen.visualConfigCount == 0) continue;
        if (!fetchFBConfigs(display, screen)) return false;
        // Needs the visual IDs just read. Configurations made from visuals got their masks in
        // readVisualConfig().
        deriveMasks(screen, latestMasks);
    }
    return true;
}

}  // namespace

bool AllocAndFetchScreenConfigs(GlxDisplayPrivate& display) {
    display.screens = allocateArray<GlxScreenRecord>(display.screenCount + 1).release();
    if (!display.screens) return false;
    if (fetchAllScreens(display)) return true;
    // Screens that the loop never reached are in the array too, so their pointers must be null by
    // now.
    freeScreenRecords(display);
    return false;
}

void freeScreenRecords(GlxDisplayPrivate& display) {
    for (GlxScreenRecord& screen : screenRecordsOf(display)) {
        if (screen.coreScreen) screen.destroyScreen(screen.coreScreen);
        // The pixel formats hang off the configurations, so they go before the array that leads to
        // them.
        for (const GlxFBConfig& config : configsOf(screen)) std::free(config.pixFormat);
        std::free(screen.configs);
        std::free(screen.extensionsString);
        std::free(screen.usableExtensionsString);
        std::free(screen.deviceIdentifier);
        std::free(screen.devicePath);
    }
    std::free(display.screens);
    display.screens = nullptr;
}

}  // namespace qor
