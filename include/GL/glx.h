/* GLX 1.3 and the extensions of the Qor client library. */

#ifndef QOR_GL_GLX_H
#define QOR_GL_GLX_H

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Contexts and configs are pointers to structs left incomplete here, so a program can only hold
   them and pass them on. */
typedef struct __GLXcontextRec* GLXContext;
typedef struct __GLXFBConfigRec* GLXFBConfig;
/* The same type as GLXFBConfig: a config from either set of functions fits the other without a
   cast. */
typedef struct __GLXFBConfigRec* GLXFBConfigSGIX;
typedef XID GLXContextID;
typedef XID GLXFBConfigID;
typedef XID GLXFBConfigIDSGIX;
/* Like every XID, a plain number: a Window can be passed as it is, but the compiler cannot tell a
   GLXWindow from a GLXPixmap or a Window. */
typedef XID GLXDrawable;
typedef XID GLXPixmap;
typedef XID GLXWindow;
typedef XID GLXPbuffer;
typedef XID GLXPbufferSGIX;
/* Only a generic type for glXGetProcAddress to return; cast it to the function's real signature
   before calling. */
typedef void (*__GLXextFuncPtr)(void);

typedef struct {
    int event_type; /* GLX_DAMAGED or GLX_SAVED */
    int draw_type;  /* GLX_WINDOW or GLX_PBUFFER */
    unsigned long serial;
    Bool send_event;
    Display* display;
    GLXDrawable drawable;
    /* A combination of the GLX_..._BUFFER_BIT values; `aux_buffer` has a meaning only if
       GLX_AUX_BUFFERS_BIT is among them. */
    unsigned int buffer_mask;
    unsigned int aux_buffer;
    int x, y;
    int width, height;
    /* How many more events of the same batch are still to follow, at least; 0 marks the last one. */
    int count;
} GLXPbufferClobberEvent;

typedef union __GLXEvent {
    GLXPbufferClobberEvent glxpbufferclobber;
    /* Brings the union to the 24 longs of Xlib's XEvent, 192 bytes where a long has 8. */
    long pad[24];
} GLXEvent;

/* GLX_VERSION_1_0 */
#define GLX_EXTENSION_NAME "GLX"
/* An offset, to be added to the event base that glXQueryExtension reports. */
#define GLX_PbufferClobber 0
/* From here to GLX_BAD_ENUM: results of glXGetConfig, where 0 means success. The attributes that
   follow reuse the same small numbers, so only the context tells GLX_BAD_VALUE from GLX_STEREO,
   both 6. */
#define GLX_BAD_SCREEN 1
#define GLX_BAD_ATTRIBUTE 2
#define GLX_NO_EXTENSION 3
#define GLX_BAD_VISUAL 4
#define GLX_BAD_CONTEXT 5
#define GLX_BAD_VALUE 6
#define GLX_BAD_ENUM 7
/* In a glXChooseVisual list, GLX_USE_GL, GLX_RGBA, GLX_DOUBLEBUFFER and GLX_STEREO stand alone and
   the others take a value. In a glXChooseFBConfig list every attribute takes one. */
#define GLX_USE_GL 1
#define GLX_BUFFER_SIZE 2
#define GLX_LEVEL 3
#define GLX_RGBA 4
#define GLX_DOUBLEBUFFER 5
#define GLX_STEREO 6
#define GLX_AUX_BUFFERS 7
#define GLX_RED_SIZE 8
#define GLX_GREEN_SIZE 9
#define GLX_BLUE_SIZE 10
#define GLX_ALPHA_SIZE 11
#define GLX_DEPTH_SIZE 12
#define GLX_STENCIL_SIZE 13
#define GLX_ACCUM_RED_SIZE 14
#define GLX_ACCUM_GREEN_SIZE 15
#define GLX_ACCUM_BLUE_SIZE 16
#define GLX_ACCUM_ALPHA_SIZE 17

/* GLX_VERSION_1_1 */
#define GLX_VERSION_1_1 1
/* These three are names for glXGetClientString and glXQueryServerString, not attributes. */
#define GLX_VENDOR 0x1
#define GLX_VERSION 0x2
#define GLX_EXTENSIONS 0x3

/* GLX_VERSION_1_2 */
#define GLX_VERSION_1_2 1

/* GLX_VERSION_1_3 */
#define GLX_VERSION_1_3 1
/* The first three bits belong to GLX_DRAWABLE_TYPE and the next two to GLX_RENDER_TYPE. The
   numbers overlap, so a bit under the wrong attribute goes unnoticed: GLX_RGBA_BIT would read as
   GLX_WINDOW_BIT. */
#define GLX_WINDOW_BIT 0x00000001
#define GLX_PIXMAP_BIT 0x00000002
#define GLX_PBUFFER_BIT 0x00000004
#define GLX_RGBA_BIT 0x00000001
#define GLX_COLOR_INDEX_BIT 0x00000002
/* The event mask for glXSelectEvent; the buffer bits below it describe the event that then
   arrives. */
#define GLX_PBUFFER_CLOBBER_MASK 0x08000000
/* Buffer bits combine: a back left buffer lost with its depth buffer gives 0x04 | 0x20 = 0x24. */
#define GLX_FRONT_LEFT_BUFFER_BIT 0x00000001
#define GLX_FRONT_RIGHT_BUFFER_BIT 0x00000002
#define GLX_BACK_LEFT_BUFFER_BIT 0x00000004
#define GLX_BACK_RIGHT_BUFFER_BIT 0x00000008
#define GLX_AUX_BUFFERS_BIT 0x00000010
#define GLX_DEPTH_BUFFER_BIT 0x00000020
#define GLX_STENCIL_BUFFER_BIT 0x00000040
#define GLX_ACCUM_BUFFER_BIT 0x00000080
#define GLX_CONFIG_CAVEAT 0x20
#define GLX_X_VISUAL_TYPE 0x22
#define GLX_TRANSPARENT_TYPE 0x23
#define GLX_TRANSPARENT_INDEX_VALUE 0x24
#define GLX_TRANSPARENT_RED_VALUE 0x25
#define GLX_TRANSPARENT_GREEN_VALUE 0x26
#define GLX_TRANSPARENT_BLUE_VALUE 0x27
#define GLX_TRANSPARENT_ALPHA_VALUE 0x28
/* All 32 bits are set, so it becomes -1 in an int attribute list. */
#define GLX_DONT_CARE 0xFFFFFFFF
/* A real attribute value, unlike X's None, which is 0 and ends a list. */
#define GLX_NONE 0x8000
#define GLX_SLOW_CONFIG 0x8001
#define GLX_TRUE_COLOR 0x8002
#define GLX_DIRECT_COLOR 0x8003
#define GLX_PSEUDO_COLOR 0x8004
#define GLX_STATIC_COLOR 0x8005
#define GLX_GRAY_SCALE 0x8006
#define GLX_STATIC_GRAY 0x8007
#define GLX_TRANSPARENT_RGB 0x8008
#define GLX_TRANSPARENT_INDEX 0x8009
#define GLX_VISUAL_ID 0x800B
#define GLX_SCREEN 0x800C
#define GLX_NON_CONFORMANT_CONFIG 0x800D
#define GLX_DRAWABLE_TYPE 0x8010
#define GLX_RENDER_TYPE 0x8011
#define GLX_X_RENDERABLE 0x8012
#define GLX_FBCONFIG_ID 0x8013
/* The render type that glXCreateNewContext takes, not to be confused with GLX_RGBA_BIT, which
   describes a config. */
#define GLX_RGBA_TYPE 0x8014
#define GLX_COLOR_INDEX_TYPE 0x8015
#define GLX_MAX_PBUFFER_WIDTH 0x8016
#define GLX_MAX_PBUFFER_HEIGHT 0x8017
/* May be less than the greatest width times the greatest height, so a pbuffer can respect both and
   still be too large. */
#define GLX_MAX_PBUFFER_PIXELS 0x8018
#define GLX_PRESERVED_CONTENTS 0x801B
#define GLX_LARGEST_PBUFFER 0x801C
/* For asking glXQueryDrawable about an existing drawable; creating a pbuffer takes
   GLX_PBUFFER_WIDTH and GLX_PBUFFER_HEIGHT instead. */
#define GLX_WIDTH 0x801D
#define GLX_HEIGHT 0x801E
#define GLX_EVENT_MASK 0x801F
#define GLX_DAMAGED 0x8020
#define GLX_SAVED 0x8021
#define GLX_WINDOW 0x8022
#define GLX_PBUFFER 0x8023
/* The height has the lower number here, against the order of GLX_WIDTH and GLX_HEIGHT. */
#define GLX_PBUFFER_HEIGHT 0x8040
#define GLX_PBUFFER_WIDTH 0x8041

/* GLX_EXT_visual_info */
#define GLX_EXT_visual_info 1
/* The names of this extension equal those of GLX 1.3 in value, so either spelling works in the
   same list. */
#define GLX_X_VISUAL_TYPE_EXT 0x22
#define GLX_TRANSPARENT_TYPE_EXT 0x23
#define GLX_TRANSPARENT_INDEX_VALUE_EXT 0x24
#define GLX_TRANSPARENT_RED_VALUE_EXT 0x25
#define GLX_TRANSPARENT_GREEN_VALUE_EXT 0x26
#define GLX_TRANSPARENT_BLUE_VALUE_EXT 0x27
#define GLX_TRANSPARENT_ALPHA_VALUE_EXT 0x28
#define GLX_NONE_EXT 0x8000
#define GLX_TRUE_COLOR_EXT 0x8002
#define GLX_DIRECT_COLOR_EXT 0x8003
#define GLX_PSEUDO_COLOR_EXT 0x8004
#define GLX_STATIC_COLOR_EXT 0x8005
#define GLX_GRAY_SCALE_EXT 0x8006
#define GLX_STATIC_GRAY_EXT 0x8007
#define GLX_TRANSPARENT_RGB_EXT 0x8008
#define GLX_TRANSPARENT_INDEX_EXT 0x8009

/* GLX_SGIX_fbconfig */
#define GLX_SGIX_fbconfig 1
#define GLX_WINDOW_BIT_SGIX 0x00000001
#define GLX_PIXMAP_BIT_SGIX 0x00000002
#define GLX_RGBA_BIT_SGIX 0x00000001
#define GLX_COLOR_INDEX_BIT_SGIX 0x00000002
#define GLX_DRAWABLE_TYPE_SGIX 0x8010
#define GLX_RENDER_TYPE_SGIX 0x8011
#define GLX_X_RENDERABLE_SGIX 0x8012
#define GLX_FBCONFIG_ID_SGIX 0x8013
#define GLX_RGBA_TYPE_SGIX 0x8014
#define GLX_COLOR_INDEX_TYPE_SGIX 0x8015
#define GLX_SCREEN_EXT 0x800C

/* GLX_SGIX_pbuffer */
#define GLX_SGIX_pbuffer 1
#define GLX_PBUFFER_BIT_SGIX 0x00000004
#define GLX_BUFFER_CLOBBER_MASK_SGIX 0x08000000
#define GLX_FRONT_LEFT_BUFFER_BIT_SGIX 0x00000001
#define GLX_FRONT_RIGHT_BUFFER_BIT_SGIX 0x00000002
#define GLX_BACK_LEFT_BUFFER_BIT_SGIX 0x00000004
#define GLX_BACK_RIGHT_BUFFER_BIT_SGIX 0x00000008
#define GLX_AUX_BUFFERS_BIT_SGIX 0x00000010
#define GLX_DEPTH_BUFFER_BIT_SGIX 0x00000020
#define GLX_STENCIL_BUFFER_BIT_SGIX 0x00000040
#define GLX_ACCUM_BUFFER_BIT_SGIX 0x00000080
/* Has no counterpart among the GLX 1.3 buffer bits above. */
#define GLX_SAMPLE_BUFFERS_BIT_SGIX 0x00000100
#define GLX_MAX_PBUFFER_WIDTH_SGIX 0x8016
#define GLX_MAX_PBUFFER_HEIGHT_SGIX 0x8017
#define GLX_MAX_PBUFFER_PIXELS_SGIX 0x8018
/* This and the next fill the gap 0x8019 to 0x801A that the GLX 1.3 names leave. */
#define GLX_OPTIMAL_PBUFFER_WIDTH_SGIX 0x8019
#define GLX_OPTIMAL_PBUFFER_HEIGHT_SGIX 0x801A
#define GLX_PRESERVED_CONTENTS_SGIX 0x801B
#define GLX_LARGEST_PBUFFER_SGIX 0x801C
#define GLX_WIDTH_SGIX 0x801D
#define GLX_HEIGHT_SGIX 0x801E
#define GLX_EVENT_MASK_SGIX 0x801F
#define GLX_DAMAGED_SGIX 0x8020
#define GLX_SAVED_SGIX 0x8021
#define GLX_WINDOW_SGIX 0x8022
#define GLX_PBUFFER_SGIX 0x8023

/* Extensions that add functions only */
#define GLX_SGI_make_current_read 1
/* Such a macro shows at compile time that the header declares the extension; whether a screen
   offers it is for glXQueryExtensionsString to say at run time. */
#define GLX_QOR_disable_xinerama 1
#define GLX_QOR_get_transparent_index 1
#define GLX_QOR_init_threads 1

/* GLX_ARB_multisample */
#define GLX_ARB_multisample 1
/* Decimal, unlike its neighbours: 100000 is 0x186A0. */
#define GLX_SAMPLE_BUFFERS_ARB 100000
#define GLX_SAMPLES_ARB 100001

/* GLX 1.3 */
GLAPI GLXFBConfig* glXChooseFBConfig(Display* dpy, int screen, const int* attribList,
                                     int* nelements);
/* NULL when no visual fits. The caller releases the result with XFree, as it does the arrays of
   configs. */
GLAPI XVisualInfo* glXChooseVisual(Display* dpy, int screen, int* attribList);
/* `mask` takes the bits of glPushAttrib and picks the groups of state to copy. */
GLAPI void glXCopyContext(Display* dpy, GLXContext src, GLXContext dst, unsigned long mask);
/* `shareList` names a context to share display lists with, or is NULL. `direct` is a wish;
   glXIsDirect tells what came of it. */
GLAPI GLXContext glXCreateContext(Display* dpy, XVisualInfo* vis, GLXContext shareList,
                                  Bool direct);
GLAPI GLXPixmap glXCreateGLXPixmap(Display* dpy, XVisualInfo* visual, Pixmap pixmap);
GLAPI GLXContext glXCreateNewContext(Display* dpy, GLXFBConfig config, int renderType,
                                     GLXContext shareList, Bool direct);
GLAPI GLXPbuffer glXCreatePbuffer(Display* dpy, GLXFBConfig config, const int* attribList);
GLAPI GLXPixmap glXCreatePixmap(Display* dpy, GLXFBConfig config, Pixmap pixmap,
                                const int* attribList);
GLAPI GLXWindow glXCreateWindow(Display* dpy, GLXFBConfig config, Window win,
                                const int* attribList);
/* A context that is still current lives on until it is released. */
GLAPI void glXDestroyContext(Display* dpy, GLXContext ctx);
GLAPI void glXDestroyGLXPixmap(Display* dpy, GLXPixmap pixmap);
GLAPI void glXDestroyPbuffer(Display* dpy, GLXPbuffer pbuf);
GLAPI void glXDestroyPixmap(Display* dpy, GLXPixmap pixmap);
GLAPI void glXDestroyWindow(Display* dpy, GLXWindow win);
GLAPI const char* glXGetClientString(Display* dpy, int name);
/* Returns a status and puts the answer in `value`, so test the result before reading it. */
GLAPI int glXGetConfig(Display* dpy, XVisualInfo* visual, int attribute, int* value);
GLAPI GLXContext glXGetCurrentContext(void);
GLAPI Display* glXGetCurrentDisplay(void);
GLAPI GLXDrawable glXGetCurrentDrawable(void);
GLAPI GLXDrawable glXGetCurrentReadDrawable(void);
GLAPI int glXGetFBConfigAttrib(Display* dpy, GLXFBConfig config, int attribute, int* value);
GLAPI GLXFBConfig* glXGetFBConfigs(Display* dpy, int screen, int* nelements);
/* A pointer does not prove that the function is supported; check the version or the extension
   string as well. */
GLAPI __GLXextFuncPtr glXGetProcAddress(const GLubyte* procName);
GLAPI void glXGetSelectedEvent(Display* dpy, GLXDrawable draw, unsigned long* eventMask);
GLAPI XVisualInfo* glXGetVisualFromFBConfig(Display* dpy, GLXFBConfig config);
GLAPI Bool glXIsDirect(Display* dpy, GLXContext ctx);
/* Drawing goes to `draw`, while pixel reads and copies come from `read`; glXMakeCurrent uses one
   drawable for both. */
GLAPI Bool glXMakeContextCurrent(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext ctx);
GLAPI Bool glXMakeCurrent(Display* dpy, GLXDrawable drawable, GLXContext ctx);
GLAPI int glXQueryContext(Display* dpy, GLXContext ctx, int attribute, int* value);
GLAPI void glXQueryDrawable(Display* dpy, GLXDrawable draw, int attribute, unsigned int* value);
GLAPI Bool glXQueryExtension(Display* dpy, int* errorBase, int* eventBase);
GLAPI const char* glXQueryExtensionsString(Display* dpy, int screen);
GLAPI const char* glXQueryServerString(Display* dpy, int screen, int name);
GLAPI Bool glXQueryVersion(Display* dpy, int* major, int* minor);
/* The mask replaces the earlier selection of this client, so 0 stops the events. */
GLAPI void glXSelectEvent(Display* dpy, GLXDrawable draw, unsigned long eventMask);
/* Flushes the current context by itself, but does not wait as glFinish does. The back buffer's
   contents are undefined afterwards. */
GLAPI void glXSwapBuffers(Display* dpy, GLXDrawable drawable);
/* Fills `count` lists of the current context: character `first` + i goes to list `list` + i. */
GLAPI void glXUseXFont(Font font, int first, int count, int list);
/* Orders earlier GL calls before later X calls on the same window; glXWaitX does the reverse. */
GLAPI void glXWaitGL(void);
GLAPI void glXWaitX(void);

/* Multi-vendor extensions */
GLAPI GLXFBConfigSGIX* glXChooseFBConfigSGIX(Display* dpy, int screen, int* attribList,
                                             int* nelements);
GLAPI GLXContext glXCreateContextWithConfigSGIX(Display* dpy, GLXFBConfigSGIX config,
                                                int renderType, GLXContext shareList, Bool direct);
/* Width and height are arguments here, where glXCreatePbuffer reads them from its attribute list. */
GLAPI GLXPbufferSGIX glXCreateGLXPbufferSGIX(Display* dpy, GLXFBConfigSGIX config,
                                             unsigned int width, unsigned int height,
                                             int* attribList);
GLAPI GLXPixmap glXCreateGLXPixmapWithConfigSGIX(Display* dpy, GLXFBConfigSGIX config,
                                                 Pixmap pixmap);
GLAPI void glXDestroyGLXPbufferSGIX(Display* dpy, GLXPbufferSGIX pbuf);
GLAPI Display* glXGetCurrentDisplayEXT(void);
GLAPI GLXDrawable glXGetCurrentReadDrawableSGI(void);
GLAPI int glXGetFBConfigAttribSGIX(Display* dpy, GLXFBConfigSGIX config, int attribute, int* value);
GLAPI GLXFBConfigSGIX glXGetFBConfigFromVisualSGIX(Display* dpy, XVisualInfo* vis);
GLAPI void glXGetSelectedEventSGIX(Display* dpy, GLXDrawable drawable, unsigned long* mask);
GLAPI XVisualInfo* glXGetVisualFromFBConfigSGIX(Display* dpy, GLXFBConfigSGIX config);
GLAPI Bool glXMakeCurrentReadSGI(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext ctx);
/* `value` is unsigned, as in glXQueryDrawable, while the context and config queries fill an int. */
GLAPI void glXQueryGLXPbufferSGIX(Display* dpy, GLXPbufferSGIX pbuf, int attribute,
                                  unsigned int* value);
GLAPI void glXSelectEventSGIX(Display* dpy, GLXDrawable drawable, unsigned long mask);
GLAPI int glXCreateOverlayTGS(void);

/* Qor extensions */

/* Gives every thread a current context of its own. Call it before a second thread uses GL. */
GLAPI Bool glXInitThreadsQOR(void);
/* Switches multi-screen rendering off. Call it before any other GLX function. */
GLAPI Bool glXDisableXineramaQOR(Display* dpy);
GLAPI int glXVideoResizeQOR(Display* dpy, GLXDrawable drawable, float factor);
GLAPI int glXGetVideoResizeQOR(Display* dpy, GLXDrawable drawable, float* factor);
GLAPI Status glXGetTransparentIndexQOR(Display* dpy, Window overlay, Window underlay,
                                       unsigned int* index);
GLAPI void glXGetInterposerInfoQOR(Display* dpy, const char** version, int* enableEvent);
GLAPI void glXSendEventQOR(Display* dpy, int first, int second);

#ifdef __cplusplus
}
#endif

#endif
