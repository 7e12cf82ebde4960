// The GLX function vector, through which most exported glX functions and eight GL functions pass.
#pragma once

#include <GL/glx.h>

#include "base/visibility.h"

namespace qor {

/// Slots 0 to 32, filled by the first glX call that passes through them.
struct GlxBackEnds {
    decltype(&glXCreateContext) CreateContext;
    decltype(&glXCreateNewContext) CreateNewContext;
    decltype(&glXCreateContextWithConfigSGIX) CreateContextWithConfigSGIX;
    decltype(&glXCopyContext) CopyContext;
    decltype(&glXDestroyContext) DestroyContext;
    decltype(&glXMakeContextCurrent) MakeContextCurrent;
    decltype(&glXQueryContext) QueryContext;
    decltype(&glXChooseFBConfig) ChooseFBConfig;
    decltype(&glXCreatePbuffer) CreatePbuffer;
    decltype(&glXCreateGLXPbufferSGIX) CreateGLXPbufferSGIX;
    decltype(&glXDestroyPbuffer) DestroyPbuffer;
    decltype(&glXCreatePixmap) CreatePixmap;
    decltype(&glXDestroyPixmap) DestroyPixmap;
    decltype(&glXCreateGLXPixmap) CreateGLXPixmap;
    decltype(&glXDestroyGLXPixmap) DestroyGLXPixmap;
    decltype(&glXUseXFont) UseXFont;
    decltype(&glXWaitGL) WaitGL;
    decltype(&glXSwapBuffers) SwapBuffers;
    decltype(&glXQueryVersion) QueryVersion;
    decltype(&glXQueryExtension) QueryExtension;
    decltype(&glXChooseVisual) ChooseVisual;
    decltype(&glXGetVisualFromFBConfig) GetVisualFromFBConfig;
    decltype(&glXGetFBConfigs) GetFBConfigs;
    decltype(&glXGetFBConfigAttrib) GetFBConfigAttrib;
    decltype(&glXGetConfig) GetConfig;
    decltype(&glXIsDirect) IsDirect;
    decltype(&glXQueryServerString) QueryServerString;
    decltype(&glXQueryExtensionsString) QueryExtensionsString;
    decltype(&glXGetClientString) GetClientString;
    decltype(&glXGetCurrentDrawable) GetCurrentDrawable;
    decltype(&glXGetCurrentReadDrawable) GetCurrentReadDrawable;
    decltype(&glXGetCurrentDisplay) GetCurrentDisplay;
    decltype(&glXDisableXineramaQOR) DisableXineramaQOR;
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
