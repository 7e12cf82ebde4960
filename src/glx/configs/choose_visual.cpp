// glXChooseVisual: of the visuals that pass every criterion, the one with the highest score.

#include <cstdint>
#include <optional>

#include "context/process_settings.h"
#include "glx/back_ends.h"
#include "glx/configs/config_attributes.h"
#include "glx/configs/gamma.h"
#include "glx/xlib_guards.h"

namespace qor {
namespace {

/// An attribute list, as the least configuration that would satisfy it.
struct Wanted : GlxFBConfig {
    bool rgba;

    int valueOf(int attribute) const {
        if (attribute == GLX_USE_GL) return True;
        if (attribute == GLX_RGBA) return rgba;
        return this->*visualField(attribute);
    }
};

constexpr int kAnyVisualType = -1;

/// Empty if the list holds an attribute that visuals cannot be chosen by.
std::optional<Wanted> parseAttributes(const int* list) {
    Wanted wanted{};
    wanted.xVisualType = kAnyVisualType;
    while (*list != None) {
        switch (const int attribute = *list++) {
            case GLX_USE_GL: break;
            case GLX_RGBA: wanted.rgba = true; break;
            case GLX_DOUBLEBUFFER: wanted.doubleBuffer = True; break;
            case GLX_STEREO: wanted.stereo = True; break;
            default:
                const ConfigField field = visualField(attribute);
                if (!field || attribute == GLX_FBCONFIG_ID) return std::nullopt;
                wanted.*field = *list++;
        }
    }
    return wanted;
}

// When a criterion applies, given the value that was asked for.
bool always(const Wanted&, int) { return true; }
bool ifRgba(const Wanted& wanted, int) { return wanted.rgba; }
bool ifIndexed(const Wanted& wanted, int) { return !wanted.rgba; }
bool ifNonZero(const Wanted&, int asked) { return asked != 0; }
bool ifPositive(const Wanted&, int asked) { return asked > 0; }
bool ifNotNegative(const Wanted&, int asked) { return asked >= 0; }
bool ifTransparent(const Wanted& wanted, int asked) {
    return wanted.transparentType != 0 && wanted.transparentType != GLX_NONE && asked != 0;
}

// What a visual's value has to be.
bool equal(int value, int asked) { return value == asked; }
bool sameTruth(int value, int asked) { return (value != 0) == (asked != 0); }
bool atLeast(int value, int asked) { return value >= asked; }
bool atMost(int value, int asked) { return value <= asked; }

// What it then adds to the score.
using Score = int64_t;
Score nothing(Score, Score) { return 0; }
Score lessIsBetter(Score value, Score asked) { return asked - value; }

/// Bits that nobody asked for count against a visual.
template <Score Weight>
Score moreIsBetter(Score value, Score asked) {
    return asked != 0 ? Weight * (value - asked) : -value;
}

Score closeIsBetter(Score value, Score asked) {
    constexpr Score kTolerance = 1000;
    return asked - value > kTolerance ? -1 : 0;
}

struct Criterion {
    int attribute;
    bool (*applies)(const Wanted& wanted, int asked);
    bool (*accepts)(int value, int asked);
    Score (*score)(Score value, Score asked);
};

/// The order matters: a query that fails ends the whole choice, but only for a visual that has
/// passed the criteria before it.
constexpr Criterion kCriteria[] = {
    {GLX_USE_GL, always, sameTruth, nothing},
    {GLX_LEVEL, always, equal, nothing},
    {GLX_RGBA, always, sameTruth, nothing},
    {GLX_DOUBLEBUFFER, always, sameTruth, nothing},
    {GLX_STEREO, always, sameTruth, nothing},
    {GLX_X_VISUAL_TYPE, ifNotNegative, equal, nothing},
    {GLX_TRANSPARENT_TYPE, ifNonZero, equal, nothing},
    {GLX_TRANSPARENT_INDEX_VALUE, ifTransparent, equal, nothing},
    {GLX_TRANSPARENT_RED_VALUE, ifTransparent, equal, nothing},
    {GLX_TRANSPARENT_GREEN_VALUE, ifTransparent, equal, nothing},
    {GLX_TRANSPARENT_BLUE_VALUE, ifTransparent, equal, nothing},
    {GLX_TRANSPARENT_ALPHA_VALUE, ifTransparent, equal, nothing},
    {GLX_AUX_BUFFERS, always, atLeast, lessIsBetter},
    {GLX_RED_SIZE, ifRgba, atLeast, moreIsBetter<4>},
    {GLX_GREEN_SIZE, ifRgba, atLeast, moreIsBetter<4>},
    {GLX_BLUE_SIZE, ifRgba, atLeast, moreIsBetter<4>},
    {GLX_ALPHA_SIZE, ifRgba, atLeast, moreIsBetter<4>},
    {GLX_ACCUM_RED_SIZE, ifRgba, atLeast, moreIsBetter<1>},
    {GLX_ACCUM_GREEN_SIZE, ifRgba, atLeast, moreIsBetter<1>},
    {GLX_ACCUM_BLUE_SIZE, ifRgba, atLeast, moreIsBetter<1>},
    {GLX_ACCUM_ALPHA_SIZE, ifRgba, atLeast, moreIsBetter<1>},
    {GLX_BUFFER_SIZE, ifIndexed, atLeast, lessIsBetter},
    {GLX_DEPTH_SIZE, always, atLeast, moreIsBetter<2>},
    {GLX_STENCIL_SIZE, always, atLeast, lessIsBetter},
    {GLX_SAMPLE_BUFFERS_ARB, always, atLeast, lessIsBetter},
    {GLX_SAMPLES_ARB, always, atLeast, lessIsBetter},
    {kVendorAttrib8171, ifPositive, atLeast, lessIsBetter},
    {kVendorAttrib8172, ifPositive, atMost, closeIsBetter},
    {kVendorAttrib8173, ifPositive, atLeast, nothing},
};

struct Rating {
    enum { Passed, Rejected, QueryFailed } verdict;
    Score score;
};

Rating rate(Display* dpy, XVisualInfo& visual, const Wanted& wanted) {
    Score score = 0;
    for (const Criterion& criterion : kCriteria) {
        const int asked = wanted.valueOf(criterion.attribute);
        if (!criterion.applies(wanted, asked)) continue;
        int value = 0;
        // The exported function, so that a program that interposes it steers the choice too.
        if (glXGetConfig(dpy, &visual, criterion.attribute, &value) != Success) {
            return {Rating::QueryFailed};
        }
        if (!criterion.accepts(value, asked)) return {Rating::Rejected};
        score += criterion.score(value, asked);
    }
    if (visual.c_class == PseudoColor || visual.c_class == TrueColor) ++score;
    if (cglxNonStandardGamma(dpy, visual.screen, visual.visual)) ++score;
    return {Rating::Passed, score};
}

/// Of equally good visuals the first wins.
XlibPtr<XVisualInfo> bestVisual(Display* dpy, int screen, const Wanted& wanted) {
    VisualID best = None;
    Score bestScore = 0;
    for (XVisualInfo& visual : ScreenVisuals(dpy, screen)) {
        const Rating rating = rate(dpy, visual, wanted);
        if (rating.verdict == Rating::QueryFailed) return nullptr;
        if (rating.verdict == Rating::Passed && (best == None || rating.score > bestScore)) {
            best = visual.visualid;
            bestScore = rating.score;
        }
    }
    return best != None ? findVisual(dpy, screen, best) : nullptr;
}

}  // namespace

XVisualInfo* __glXChooseVisual(Display* dpy, int screen, int* attribList) {
    if (!dpy || !attribList) return nullptr;
    const std::optional<Wanted> wanted = parseAttributes(attribList);
    if (!wanted) return nullptr;

    // With multi-screen rendering off, `screen` is a physical screen, which Xlib doesn't know.
    const int xScreen = __glXineramaDisabled ? DefaultScreen(dpy) : screen;
    XlibPtr<XVisualInfo> visual = bestVisual(dpy, xScreen, *wanted);
    if (visual) visual->screen = screen;
    return visual.release();
}

}  // namespace qor
