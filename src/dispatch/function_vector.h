// The GLX function vector, through which most exported glX functions and eight GL functions pass.
#pragma once

#include <GL/glx.h>

#include "base/visibility.h"

namespace qor {

/// Slots 0 to 32, filled by the first glX call that passes through them.
struct GlxBackEnds {
#define GLX_BACK_END(name, ...) decltype(&glX##name) name;
#include "dispatch/glx_back_ends.def"
#undef GLX_BACK_END
};

/// Slots 33 to 40, filled from the start: GL functions may be called before any glX function.
struct GlBackEnds {
    decltype(&glFlush) Flush;
    decltype(&glFinish) Finish;
    decltype(&glDrawBuffer) DrawBuffer;
    decltype(&glReadBuffer) ReadBuffer;
    decltype(&glGetIntegerv) GetIntegerv;
    decltype(&glGetFloatv) GetFloatv;
    decltype(&glGetDoublev) GetDoublev;
    decltype(&glViewport) Viewport;
};

struct GlxFunctionVector {
    GlxBackEnds glx;
    GlBackEnds gl;
};
static_assert(sizeof(GlxFunctionVector) == 41 * sizeof(void*));

QOR_LOCAL extern GlxFunctionVector __glXFuncTable;

}  // namespace qor
