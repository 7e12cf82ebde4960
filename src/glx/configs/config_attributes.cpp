/*
 * Translates GLX attribute numbers into pointers to the int members of GlxFBConfig that hold them.
 * The choosers use the result to store what a list asks for, and the queries use it to read a
 * configuration's value. The two lookups are layered: the one for framebuffer configurations
 * handles its additional attributes and leaves the rest to the one for visuals. Neither keeps
 * state, and a null result means that no field exists.
 */
#include "glx/configs/config_attributes.h"

namespace qor {

ConfigField visualField(int attribute) {
    switch (attribute) {
        case GLX_BUFFER_SIZE: return &GlxFBConfig::bufferSize;
        case GLX_LEVEL: return &GlxFBConfig::level;
        case GLX_DOUBLEBUFFER: return &GlxFBConfig::doubleBuffer;
        case GLX_STEREO: return &GlxFBConfig::stereo;
        case GLX_AUX_BUFFERS: return &GlxFBConfig::auxBuffers;
        case GLX_RED_SIZE: return &GlxFBConfig::redSize;
        case GLX_GREEN_SIZE: return &GlxFBConfig::greenSize;
        case GLX_BLUE_SIZE: return &GlxFBConfig::blueSize;
        case GLX_ALPHA_SIZE: return &GlxFBConfig::alphaSize;
        case GLX_DEPTH_SIZE: return &GlxFBConfig::depthSize;
        case GLX_STENCIL_SIZE: return &GlxFBConfig::stencilSize;
        case GLX_ACCUM_RED_SIZE: return &GlxFBConfig::accumRedSize;
        case GLX_ACCUM_GREEN_SIZE: return &GlxFBConfig::accumGreenSize;
        case GLX_ACCUM_BLUE_SIZE: return &GlxFBConfig::accumBlueSize;
        case GLX_ACCUM_ALPHA_SIZE: return &GlxFBConfig::accumAlphaSize;
        case GLX_X_VISUAL_TYPE: return &GlxFBConfig::xVisualType;
        case GLX_TRANSPARENT_TYPE: return &GlxFBConfig::transparentType;
        case GLX_TRANSPARENT_INDEX_VALUE: return &GlxFBConfig::transparentIndexValue;
        case GLX_TRANSPARENT_RED_VALUE: return &GlxFBConfig::transparentRedValue;
        case GLX_TRANSPARENT_GREEN_VALUE: return &GlxFBConfig::transparentGreenValue;
        case GLX_TRANSPARENT_BLUE_VALUE: return &GlxFBConfig::transparentBlueValue;
        case GLX_TRANSPARENT_ALPHA_VALUE: return &GlxFBConfig::transparentAlphaValue;
        // Found here although glXChooseVisual does not accept it in a list: its parser turns this
        // attribute away itself.
        case GLX_FBCONFIG_ID: return &GlxFBConfig::fbconfigId;
        case GLX_SAMPLE_BUFFERS_ARB: return &GlxFBConfig::sampleBuffers;
        case GLX_SAMPLES_ARB: return &GlxFBConfig::samples;
        case kVendorAttrib8171: return &GlxFBConfig::vendorAttrib8171;
        case kVendorAttrib8172: return &GlxFBConfig::vendorAttrib8172;
        case kVendorAttrib8173: return &GlxFBConfig::vendorAttrib8173;
        // GLX_USE_GL and GLX_RGBA end here too, so a caller has to deal with them before it
        // applies the pointer to a configuration.
        default: return nullptr;
    }
}

ConfigField fbConfigField(int attribute) {
    switch (attribute) {
        // The cases from here on are known to this lookup alone, so glXGetConfig answers
        // GLX_BAD_ATTRIBUTE for them.
        case GLX_CONFIG_CAVEAT: return &GlxFBConfig::configCaveat;
        case GLX_VISUAL_ID: return &GlxFBConfig::visualId;
        case GLX_DRAWABLE_TYPE: return &GlxFBConfig::drawableType;
        case GLX_RENDER_TYPE: return &GlxFBConfig::renderTypeBits;
        case GLX_X_RENDERABLE: return &GlxFBConfig::xRenderable;
        case GLX_MAX_PBUFFER_WIDTH: return &GlxFBConfig::maxPbufferWidth;
        case GLX_MAX_PBUFFER_HEIGHT: return &GlxFBConfig::maxPbufferHeight;
        case GLX_MAX_PBUFFER_PIXELS: return &GlxFBConfig::maxPbufferPixels;
        case GLX_OPTIMAL_PBUFFER_WIDTH_SGIX: return &GlxFBConfig::optimalPbufferWidth;
        case GLX_OPTIMAL_PBUFFER_HEIGHT_SGIX: return &GlxFBConfig::optimalPbufferHeight;
        // An attribute added to visualField() thereby becomes valid for framebuffer configurations
        // as well.
        default: return visualField(attribute);
    }
}

}  // namespace qor
