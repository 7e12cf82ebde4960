/*
 * Derives a PixFormat from a server-described configuration, attaches it to that configuration
 * once, and decides which configurations can be used together. The context check reads the
 * attached formats, so createPixFormat() has to have run for both sides unless they share one
 * configuration. Both compatibility checks build on buffersAgree() and differ in how they treat
 * render types, accumulation buffers and multisampling.
 */
#include "direct/pix_format.h"

#include <GL/glx.h>

#include <atomic>
#include <bit>
#include <tuple>

#include "base/heap.h"

namespace qor {
namespace {

bool rendersRgba(const GlxFBConfig& config) { return config.renderTypeBits & GLX_RGBA_BIT; }

void describeColor(PixFormat& format, const GlxFBConfig& config) {
    format.redSize = config.redSize;
    format.greenSize = config.greenSize;
    format.blueSize = config.blueSize;
    format.alphaSize = config.alphaSize;

    format.redMask = config.redMask;
    format.greenMask = config.greenMask;
    format.blueMask = config.blueMask;
    if (config.alphaSize != 0) {
        // Alpha gets all the bits that no colour uses. With red 0xFF0000, green 0xFF00 and blue
        // 0xFF, the alpha mask is 0xFF000000 and its shift below is 24.
        format.alphaMask = ~(config.redMask | config.greenMask | config.blueMask);
    }

    format.redShift = __glxcCalcOffset(format.redMask);
    format.greenShift = __glxcCalcOffset(format.greenMask);
    format.blueShift = __glxcCalcOffset(format.blueMask);
    format.alphaShift = __glxcCalcOffset(format.alphaMask);

    format.accumRedSize = config.accumRedSize;
    format.accumGreenSize = config.accumGreenSize;
    format.accumBlueSize = config.accumBlueSize;
    format.accumAlphaSize = config.accumAlphaSize;
    // The sizes are the server's, so their sum may not fit.
    format.accumSize = static_cast<int>(int64_t{config.accumRedSize} + config.accumGreenSize +
                                        config.accumBlueSize + config.accumAlphaSize);
}

PixFormat describe(const GlxFBConfig& config) {
    PixFormat format{
        .doubleBuffer = config.doubleBuffer != 0,
        .stereo = config.stereo != 0,
        .level = config.level,
        .bufferSize = config.bufferSize,
        .stencilSize = config.stencilSize,
        .depthSize = config.depthSize,
        .auxBuffers = config.auxBuffers,
        .sampleBuffers = config.sampleBuffers,
        .samples = config.samples,
        .xVisualType = config.xVisualType,
        .transparentIndexValue = config.transparentIndexValue,
        .transparentType = config.transparentType,
        .transparentRedValue = config.transparentRedValue,
        .transparentGreenValue = config.transparentGreenValue,
        .transparentBlueValue = config.transparentBlueValue,
        .transparentAlphaValue = config.transparentAlphaValue,
        .configCaveat = config.configCaveat,
        .renderTypeBits = config.renderTypeBits,
        .xRenderable = config.xRenderable != 0,
        .maxPbufferWidth = config.maxPbufferWidth,
        .maxPbufferHeight = config.maxPbufferHeight,
        .maxPbufferPixels = config.maxPbufferPixels,
        .optimalPbufferWidth = config.optimalPbufferWidth,
        .optimalPbufferHeight = config.optimalPbufferHeight,
        .vendorAttrib8173 = config.vendorAttrib8173,
        .visualId = static_cast<uint32_t>(config.visualId),
        .fbconfigId = static_cast<uint32_t>(config.fbconfigId),
    };
    // Without the RGBA bit the channel and accumulation fields keep their initial values, whatever
    // sizes the server sent.
    if (rendersRgba(config)) describeColor(format, config);
    return format;
}

// A size of 0 means that the buffer is absent and agrees with anything: 24 goes with 0 and with
// 24, but not with 16. The relation is not transitive, since 24 and 16 both agree with 0, so two
// configurations that match a third need not match each other.
bool agreeWherePresent(int a, int b) { return a == 0 || b == 0 || a == b; }

/// What both kinds of compatibility ask for.
bool buffersAgree(const GlxFBConfig& a, const GlxFBConfig& b) {
    // Channel sizes count only when both sides render RGBA. The total buffer size has to be equal
    // in either case, so 5/6/5 and 8/8/8 are refused on their channels even if both report the
    // same total.
    const bool sameChannels = a.redSize == b.redSize && a.greenSize == b.greenSize &&
                              a.blueSize == b.blueSize && a.alphaSize == b.alphaSize;
    return a.bufferSize == b.bufferSize && (sameChannels || !rendersRgba(a) || !rendersRgba(b)) &&
           agreeWherePresent(a.depthSize, b.depthSize) &&
           agreeWherePresent(a.stencilSize, b.stencilSize);
}

// Alpha is left out here; panoramiXCheckFBConfigCompatibilty() compares it separately, while the
// context check ignores it.
bool sameAccumColorSizes(const GlxFBConfig& a, const GlxFBConfig& b) {
    return a.accumRedSize == b.accumRedSize && a.accumGreenSize == b.accumGreenSize &&
           a.accumBlueSize == b.accumBlueSize;
}

}  // namespace

// The test for zero matters because countr_zero(0) is 32, which is no valid shift for a 32-bit
// value. For 0x00FF0000 the result is 16.
int __glxcCalcOffset(uint32_t mask) { return mask ? std::countr_zero(mask) : 0; }

bool createPixFormat(GlxFBConfig& config) {
    // Drawable queries get here without the thread-hash lock.
    const std::atomic_ref published(config.pixFormat);
    if (published.load()) return true;

    // The format is complete before its pointer is published, so a thread that sees the pointer
    // can read the whole of it. Several threads may build one at the same time, but only one
    // exchange succeeds.
    HeapPtr<PixFormat> format = allocateCopy(describe(config));
    if (!format) return false;
    PixFormat* none = nullptr;
    // The winner hands ownership to the configuration. The loser's exchange fails, its HeapPtr
    // frees the spare copy, and the function still returns true because a format is in place.
    if (published.compare_exchange_strong(none, format.get())) std::ignore = format.release();
    return true;
}

bool supportsRenderType(const GlxFBConfig& config, int renderType) {
    if (renderType == GLX_RGBA_TYPE) return rendersRgba(config);
    return renderType != GLX_COLOR_INDEX_TYPE || (config.renderTypeBits & GLX_COLOR_INDEX_BIT);
}

bool checkCtxDrawableCompatibilty(const GlxClientContext& context, const GlxDrawable& drawable) {
    if (!context.fbConfig || !drawable.fbConfig) return false;
    // A shared configuration is accepted before the render type or the pixel formats are looked
    // at, so it passes even while it has no format.
    if (context.fbConfig == drawable.fbConfig) return true;

    const GlxFBConfig& ours = *context.fbConfig;
    const GlxFBConfig& theirs = *drawable.fbConfig;
    if (!supportsRenderType(theirs, context.renderType)) return false;
    if (!ours.pixFormat || !theirs.pixFormat) return false;
    // Accumulation sizes matter only when both sides have such a buffer. 16/16/16/16 against none
    // passes, as it does against 16/16/16/0, but against 8/8/8/8 it fails.
    const bool bothAccumulate = ours.pixFormat->accumSize != 0 && theirs.pixFormat->accumSize != 0;
    return buffersAgree(ours, theirs) && (!bothAccumulate || sameAccumColorSizes(ours, theirs));
}

bool panoramiXCheckFBConfigCompatibilty(const GlxFBConfig& candidate,
                                        const GlxFBConfig& reference) {
    // Stricter than the context check: render type bits, accumulation sizes with alpha, and
    // multisampling must all be equal, even where one side has none. Depth and stencil still agree
    // when one side lacks them.
    return candidate.renderTypeBits == reference.renderTypeBits &&
           buffersAgree(candidate, reference) && sameAccumColorSizes(candidate, reference) &&
           candidate.accumAlphaSize == reference.accumAlphaSize &&
           candidate.sampleBuffers == reference.sampleBuffers &&
           candidate.samples == reference.samples;
}

}  // namespace qor
