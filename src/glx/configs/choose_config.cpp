// glXChooseFBConfig: the configurations that satisfy an attribute list, best first.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "base/heap.h"
#include "glx/back_ends.h"
#include "glx/configs/config_attributes.h"
#include "glx/configs/gamma.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/xlib_guards.h"

namespace qor {
namespace {

constexpr int kDontCare = static_cast<int>(GLX_DONT_CARE);

/// Programs that were written for this library pass GL_DONT_CARE.
bool caresAbout(int asked) { return asked != kDontCare && asked != GL_DONT_CARE; }

// Whether a configuration's value satisfies the one that was asked for.
bool atLeast(uint32_t value, int asked) {
    return !caresAbout(asked) || value >= static_cast<uint32_t>(asked);
}
bool equal(uint32_t value, int asked) {
    return !caresAbout(asked) || value == static_cast<uint32_t>(asked);
}
bool hasBits(uint32_t value, int asked) { return !caresAbout(asked) || (asked & ~value) == 0; }

// These know no don't-care value: a level of -1, for one, is an underlay.
bool strictlyEqual(uint32_t value, int asked) { return value == static_cast<uint32_t>(asked); }
bool strictlyAtLeast(uint32_t value, int asked) { return value >= static_cast<uint32_t>(asked); }
bool atMostUnlessZero(uint32_t value, int asked) {
    return asked == 0 || value <= static_cast<uint32_t>(asked);
}

struct Filter {
    ConfigField field;
    bool (*accepts)(uint32_t value, int asked);
    int byDefault;
};

constexpr Filter kFilters[] = {
    {&GlxFBConfig::bufferSize, atLeast, 0},
    {&GlxFBConfig::level, strictlyEqual, 0},
    {&GlxFBConfig::doubleBuffer, equal, kDontCare},
    {&GlxFBConfig::stereo, equal, kDontCare},
    {&GlxFBConfig::auxBuffers, atLeast, 0},
    {&GlxFBConfig::redSize, atLeast, 0},
    {&GlxFBConfig::greenSize, atLeast, 0},
    {&GlxFBConfig::blueSize, atLeast, 0},
    {&GlxFBConfig::alphaSize, atLeast, 0},
    {&GlxFBConfig::depthSize, atLeast, 0},
    {&GlxFBConfig::stencilSize, atLeast, 0},
    {&GlxFBConfig::accumRedSize, atLeast, 0},
    {&GlxFBConfig::accumGreenSize, atLeast, 0},
    {&GlxFBConfig::accumBlueSize, atLeast, 0},
    {&GlxFBConfig::accumAlphaSize, atLeast, 0},
    {&GlxFBConfig::sampleBuffers, atLeast, 0},
    {&GlxFBConfig::samples, atLeast, 0},
    {&GlxFBConfig::xVisualType, equal, kDontCare},
    {&GlxFBConfig::transparentType, equal, GLX_NONE},
    {&GlxFBConfig::transparentIndexValue, equal, kDontCare},
    {&GlxFBConfig::transparentRedValue, equal, kDontCare},
    {&GlxFBConfig::transparentGreenValue, equal, kDontCare},
    {&GlxFBConfig::transparentBlueValue, equal, kDontCare},
    {&GlxFBConfig::transparentAlphaValue, equal, kDontCare},
    {&GlxFBConfig::configCaveat, equal, kDontCare},
    {&GlxFBConfig::drawableType, hasBits, GLX_WINDOW_BIT},
    {&GlxFBConfig::renderTypeBits, hasBits, GLX_RGBA_BIT},
    {&GlxFBConfig::xRenderable, equal, kDontCare},
    {&GlxFBConfig::maxPbufferWidth, atLeast, 0},
    {&GlxFBConfig::maxPbufferHeight, atLeast, 0},
    {&GlxFBConfig::maxPbufferPixels, atLeast, 0},
    {&GlxFBConfig::vendorAttrib8171, atLeast, 0},
    {&GlxFBConfig::vendorAttrib8172, atMostUnlessZero, 0},
    {&GlxFBConfig::vendorAttrib8173, strictlyAtLeast, 0},
};

/// The list's values in the fields that they ask about. Empty if it holds an unknown attribute.
std::optional<GlxFBConfig> parseAttributes(const int* list) {
    GlxFBConfig wanted{.visualId = kDontCare};
    for (const Filter& filter : kFilters) wanted.*filter.field = filter.byDefault;
    for (; list && list[0] != None; list += 2) {
        const ConfigField field = fbConfigField(list[0]);
        if (!field) return std::nullopt;
        wanted.*field = list[1];
    }
    return wanted;
}

bool satisfies(const GlxFBConfig& config, const GlxFBConfig& wanted) {
    // An ID stands for the whole list. A visual only adds its configuration to the result.
    if (wanted.fbconfigId != 0 && wanted.fbconfigId != kDontCare) {
        return config.fbconfigId == wanted.fbconfigId;
    }
    if (config.visualId == wanted.visualId) return true;
    return std::ranges::all_of(kFilters, [&](const Filter& filter) {
        return filter.accepts(config.*filter.field, wanted.*filter.field);
    });
}

using Channels = ConfigField[4];
constexpr Channels kColorSizes = {&GlxFBConfig::redSize, &GlxFBConfig::greenSize,
                                  &GlxFBConfig::blueSize, &GlxFBConfig::alphaSize};
constexpr Channels kAccumSizes = {&GlxFBConfig::accumRedSize, &GlxFBConfig::accumGreenSize,
                                  &GlxFBConfig::accumBlueSize, &GlxFBConfig::accumAlphaSize};

/// The bits of those channels that the list asked for.
int64_t wantedBits(const Channels& channels, const GlxFBConfig& config, const GlxFBConfig& wanted) {
    int64_t bits = 0;
    for (const ConfigField size : channels) {
        if (wanted.*size > 0 && caresAbout(wanted.*size)) bits += config.*size;
    }
    return bits;
}

/// The lesser key is the better configuration.
auto sortKey(const GlxFBConfig& config, const GlxFBConfig& wanted) {
    const auto fewer = [](int count) -> int64_t { return static_cast<uint32_t>(count); };
    const auto more = [&](int count) { return -fewer(count); };
    return std::tuple(-wantedBits(kColorSizes, config, wanted), fewer(config.bufferSize),
                      fewer(config.doubleBuffer), fewer(config.auxBuffers),
                      fewer(config.sampleBuffers), fewer(config.samples), more(config.depthSize),
                      fewer(config.stencilSize), -wantedBits(kAccumSizes, config, wanted));
}

/// The enumerants of the types are in order of preference.
bool hasVisualType(const GlxFBConfig& config) {
    return config.xVisualType >= GLX_TRUE_COLOR && config.xVisualType <= GLX_STATIC_GRAY;
}

bool comesFirst(const GlxFBConfig& a, const GlxFBConfig& b, const GlxFBConfig& wanted) {
    if (a.configCaveat == GLX_NONE && b.configCaveat == GLX_SLOW_CONFIG) return true;
    if (a.configCaveat == GLX_SLOW_CONFIG && b.configCaveat == GLX_NONE) return false;
    const auto order = sortKey(a, wanted) <=> sortKey(b, wanted);
    if (std::is_neq(order)) return std::is_lt(order);
    return hasVisualType(a) && hasVisualType(b) && a.xVisualType < b.xVisualType;
}

/// Not a library sort: comesFirst() is no strict weak order, and programs may rely on the order in
/// which exactly these exchanges leave ties.
void sortByPreference(std::span<GLXFBConfig> configs, const GlxFBConfig& wanted) {
    for (auto best = configs.begin(); best != configs.end(); ++best) {
        for (auto other = best + 1; other != configs.end(); ++other) {
            if (comesFirst(*configOf(*other), *configOf(*best), wanted)) std::swap(*best, *other);
        }
    }
}

/// Each gamma-corrected configuration gains one place, unless it is the last.
void promoteCorrectedVisuals(std::span<GLXFBConfig> configs, Display* dpy, int screen) {
    for (std::size_t i = 1; i + 1 < configs.size(); ++i) {
        const XlibPtr<XVisualInfo> visual = findVisual(dpy, screen, configOf(configs[i])->visualId);
        if (visual && cglxNonStandardGamma(dpy, screen, visual->visual)) {
            std::swap(configs[i - 1], configs[i]);
        }
    }
}

}  // namespace

GLXFBConfig* __glXChooseFBConfig(Display* dpy, int screen, const int* attribList, int* nelements) {
    *nelements = 0;
    const GlxScreenRecord* record = setUpScreen(dpy, screen);
    const std::optional<GlxFBConfig> wanted = parseAttributes(attribList);
    if (!record || !wanted) return nullptr;
    HeapPtr<GLXFBConfig[]> handles = allocateArray<GLXFBConfig>(record->configCount);
    if (!handles) return nullptr;

    // Without a list, not even the defaults filter.
    std::size_t count = 0;
    for (GlxFBConfig& config : fbConfigsOf(*record)) {
        if (!attribList || satisfies(config, *wanted)) handles[count++] = handleOf(&config);
    }
    if (count == 0) return nullptr;

    sortByPreference({handles.get(), count}, *wanted);
    promoteCorrectedVisuals({handles.get(), count}, dpy, screen);
    *nelements = static_cast<int>(count);
    return handles.release();
}

}  // namespace qor
