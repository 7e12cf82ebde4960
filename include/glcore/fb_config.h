// A framebuffer configuration, as the server describes it and as a renderer needs it.
#pragma once

#include <cstdint>

namespace qor {

/// The pixel layout of a configuration. The colour and accumulation fields are 0 unless it can
/// render RGBA.
struct PixFormat {
    bool doubleBuffer;
    bool stereo;
    int level;
    int bufferSize;
    int redSize, greenSize, blueSize, alphaSize;
    uint32_t redMask, greenMask, blueMask, alphaMask;
    int redShift, greenShift, blueShift, alphaShift;
    int accumSize;
    int accumRedSize, accumGreenSize, accumBlueSize, accumAlphaSize;
    int stencilSize;
    int depthSize;
    int auxBuffers;
    int sampleBuffers, samples;
    int xVisualType;
    int transparentIndexValue;
    int transparentType;
    int transparentRedValue, transparentGreenValue, transparentBlueValue, transparentAlphaValue;
    int configCaveat;
    int renderTypeBits;
    bool xRenderable;
    int maxPbufferWidth, maxPbufferHeight, maxPbufferPixels;
    int optimalPbufferWidth, optimalPbufferHeight;
    int vendorAttrib8173;
    uint32_t visualId;
    uint32_t fbconfigId;
};

/// Its address is the application's GLXFBConfig, valid until the display is closed. Every GLX
/// attribute is an int, as on the wire and in the API.
struct GlxFBConfig {
    int visualId;    ///< 0 when it has no X visual.
    int fbconfigId;  ///< 0 when the server reported visuals only.
    int screen;
    int visualClass;
    int level;
    int doubleBuffer;
    int stereo;
    int redSize, greenSize, blueSize, alphaSize;
    int accumRedSize, accumGreenSize, accumBlueSize, accumAlphaSize;
    int bufferSize;
    int depthSize;
    int stencilSize;
    int auxBuffers;
    int xVisualType;
    int transparentType;
    int transparentIndexValue;
    int transparentRedValue, transparentGreenValue, transparentBlueValue, transparentAlphaValue;
    int configCaveat;
    int drawableType;
    int renderTypeBits;
    int xRenderable;
    int maxPbufferWidth, maxPbufferHeight, maxPbufferPixels;
    int optimalPbufferWidth, optimalPbufferHeight;
    int sampleBuffers, samples;
    int vendorAttrib8171, vendorAttrib8172, vendorAttrib8173;

    uint32_t redMask, greenMask, blueMask, alphaMask;
    PixFormat* pixFormat;  ///< Owned; built when direct rendering first needs it.
};

}  // namespace qor
