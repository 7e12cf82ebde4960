// The GLX attributes of a configuration, and the fields that hold them.
#pragma once

#include <GL/glx.h>

#include "glcore/fb_config.h"

namespace qor {

// Only the Qor server gives these a meaning.
inline constexpr int kVendorAttrib8171 = 0x8171;
inline constexpr int kVendorAttrib8172 = 0x8172;
inline constexpr int kVendorAttrib8173 = 0x8173;

using ConfigField = int GlxFBConfig::*;

/// The field that holds an attribute of a framebuffer configuration, or null.
ConfigField fbConfigField(int attribute);

/// The same for the attributes that a visual has, which are fewer. GLX_USE_GL and GLX_RGBA have no
/// field.
ConfigField visualField(int attribute);

}  // namespace qor
