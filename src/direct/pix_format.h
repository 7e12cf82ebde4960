// The pixel format of a configuration, and which configurations go together.
#pragma once

#include <cstdint>

#include "context/client_context.h"
#include "glcore/drawable.h"
#include "glcore/fb_config.h"

namespace qor {

/// The position of the lowest set bit; 0 when there is none.
int __glxcCalcOffset(uint32_t mask);

/// Gives `config` its pixel format unless it has one. False when memory runs out.
[[nodiscard]] bool createPixFormat(GlxFBConfig& config);

/// A `renderType` other than GLX_RGBA_TYPE and GLX_COLOR_INDEX_TYPE passes.
bool supportsRenderType(const GlxFBConfig& config, int renderType);

/// Whether `context` may render to `drawable`. An ancillary buffer that only one of them has is no
/// obstacle.
bool checkCtxDrawableCompatibilty(const GlxClientContext& context, const GlxDrawable& drawable);

/// Whether `candidate` can stand for `reference` on another physical screen.
bool panoramiXCheckFBConfigCompatibilty(const GlxFBConfig& candidate, const GlxFBConfig& reference);

}  // namespace qor
