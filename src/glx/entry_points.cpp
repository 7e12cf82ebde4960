// The exported glX functions that only pass a call on: through the function vector, or to the
// exported function that they are another name for. A program that interposes that function
// catches its other names too.

#include <GL/glx.h>

#include <atomic>

#include "dispatch/function_vector.h"
#include "glx/back_ends.h"
#include "threads/scoped_lock.h"

// The definitions stand in the global namespace, where they meet their declarations in glx.h.
using namespace qor;

namespace {

// True only once the whole vector is filled. The atomic store and load also make the filled
// entries visible to a thread that reads true without taking the lock.
constinit std::atomic<bool> ___glXFunctionVectorInitialized = false;
constinit mutex_t fillLock{};

// Each entry of the list becomes one assignment: MakeContextCurrent would give
// `vector.glx.MakeContextCurrent = __glXMakeContextCurrent`.
void init_glXFunctionVector(GlxFunctionVector& vector) {
#define GLX_BACK_END(name, ...) vector.glx.name = __glX##name;
#include "dispatch/glx_back_ends.def"
#undef GLX_BACK_END
}

[[gnu::cold, gnu::noinline]] void init_glXFuncTable() {
    const ScopedLock lock(fillLock);
    // Two threads may both have read false in backEnds. The second one to get the lock must not
    // write entries that others already read without it.
    if (___glXFunctionVectorInitialized) return;
    init_glXFunctionVector(__glXFuncTable);
    // Has to come last: set any earlier, it would let another thread call through an entry that
    // isn't filled yet.
    ___glXFunctionVectorInitialized = true;
}

// The first call fills the vector, and later ones cost little more than an atomic load.
const GlxBackEnds& backEnds() {
    if (!___glXFunctionVectorInitialized) init_glXFuncTable();
    return __glXFuncTable.glx;
}

}  // namespace

// Defines an exported function for each entry of the same list that fills the vector, so a new
// entry gets both at once.
#define GLX_BACK_END(name, result, parameters, arguments) \
    result glX##name parameters { return backEnds().name arguments; }
#include "dispatch/glx_back_ends.def"
#undef GLX_BACK_END

// None tells the back end that no separate read drawable was given. An indirect context then sends
// the plain MakeCurrent request.
Bool glXMakeCurrent(Display* dpy, GLXDrawable drawable, GLXContext ctx) {
    return backEnds().MakeContextCurrent(dpy, drawable, None, ctx);
}

Bool glXMakeCurrentReadSGI(Display* dpy, GLXDrawable draw, GLXDrawable read, GLXContext ctx) {
    return backEnds().MakeContextCurrent(dpy, draw, read, ctx);
}

GLXDrawable glXGetCurrentReadDrawableSGI() { return glXGetCurrentReadDrawable(); }

Display* glXGetCurrentDisplayEXT() { return glXGetCurrentDisplay(); }

GLXFBConfigSGIX* glXChooseFBConfigSGIX(Display* dpy, int screen, int* attribList, int* nelements) {
    return glXChooseFBConfig(dpy, screen, attribList, nelements);
}

int glXGetFBConfigAttribSGIX(Display* dpy, GLXFBConfigSGIX config, int attribute, int* value) {
    return glXGetFBConfigAttrib(dpy, config, attribute, value);
}

XVisualInfo* glXGetVisualFromFBConfigSGIX(Display* dpy, GLXFBConfigSGIX config) {
    return glXGetVisualFromFBConfig(dpy, config);
}

// The SGIX call has no attribute list, so a null one is passed.
GLXPixmap glXCreateGLXPixmapWithConfigSGIX(Display* dpy, GLXFBConfigSGIX config, Pixmap pixmap) {
    return glXCreatePixmap(dpy, config, pixmap, nullptr);
}

void glXDestroyGLXPbufferSGIX(Display* dpy, GLXPbufferSGIX pbuf) { glXDestroyPbuffer(dpy, pbuf); }

void glXQueryGLXPbufferSGIX(Display* dpy, GLXPbufferSGIX pbuf, int attribute, unsigned* value) {
    glXQueryDrawable(dpy, pbuf, attribute, value);
}

void glXSelectEventSGIX(Display* dpy, GLXDrawable drawable, unsigned long mask) {
    glXSelectEvent(dpy, drawable, mask);
}

void glXGetSelectedEventSGIX(Display* dpy, GLXDrawable drawable, unsigned long* mask) {
    glXGetSelectedEvent(dpy, drawable, mask);
}

int glXCreateOverlayTGS() { return 0; }
