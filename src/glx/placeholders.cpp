// The glX functions that are not built yet. Each fails.

#include "glx/back_ends.h"

namespace qor {

// Sets the count as well as returning null, so a caller that looks only at the count finds an
// empty list. `nelements` is written without a test and must not be null.
GLXFBConfig* __glXChooseFBConfig(Display*, int, const int*, int* nelements) {
    *nelements = 0;
    return nullptr;
}
// None is never the ID of a real drawable, so the caller can tell that nothing was created.
GLXPbuffer __glXCreatePbuffer(Display*, GLXFBConfig, const int*) { return None; }
GLXPbuffer __glXCreateGLXPbufferSGIX(Display*, GLXFBConfig, unsigned, unsigned, int*) {
    return None;
}
void __glXDestroyPbuffer(Display*, GLXPbuffer) {}
GLXPixmap __glXCreatePixmap(Display*, GLXFBConfig, Pixmap, const int*) { return None; }
void __glXDestroyPixmap(Display*, GLXPixmap) {}
GLXPixmap __glXCreateGLXPixmap(Display*, XVisualInfo*, Pixmap) { return None; }
void __glXDestroyGLXPixmap(Display*, GLXPixmap) {}

}  // namespace qor

GLXWindow glXCreateWindow(Display*, GLXFBConfig, Window, const int*) { return None; }
void glXDestroyWindow(Display*, GLXWindow) {}
// Writes nothing, so the caller's variable keeps its old value.
void glXQueryDrawable(Display*, GLXDrawable, int, unsigned*) {}
void glXSelectEvent(Display*, GLXDrawable, unsigned long) {}
void glXGetSelectedEvent(Display*, GLXDrawable, unsigned long*) {}
int glXVideoResizeQOR(Display*, GLXDrawable, float) { return 0; }
int glXGetVideoResizeQOR(Display*, GLXDrawable, float*) { return 0; }
// False tells the caller that the index was not written.
Status glXGetTransparentIndexQOR(Display*, Window, Window, unsigned*) { return False; }
