/*
 * Builds a window and a GLX context from one visual, makes the context current, and reads back
 * what the window shows. The visual is chosen first because both the window and the context need
 * it.
 */
#include "support/gl_window.h"

#include <stdexcept>

namespace qor::test {

VisualAttributes usualVisual() {
    // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, while each size is followed by its minimum.
    return {GLX_RGBA,         GLX_DOUBLEBUFFER,
            GLX_RED_SIZE,     8,
            GLX_GREEN_SIZE,   8,
            GLX_BLUE_SIZE,    8,
            GLX_DEPTH_SIZE,   16,
            GLX_STENCIL_SIZE, 8};
}

GlWindow::GlWindow(Display* onDisplay, const Rect& place, VisualAttributes attributes,
                   GLXContext shareWith)
    : display(onDisplay) {
    // glXChooseVisual reads up to None. The list was passed by value, so the caller's stays as it
    // was.
    attributes.push_back(None);
    visual.reset(glXChooseVisual(display, DefaultScreen(display), attributes.data()));
    if (!visual) throw std::runtime_error("glXChooseVisual failed");
    window = createWindow(display, place, visual.get());
    context = glXCreateContext(display, visual.get(), shareWith, True);
    if (!context) throw std::runtime_error("glXCreateContext failed");
    makeCurrent();
}

GlWindow::~GlWindow() {
    // Without this, a null context would equal the result of glXGetCurrentContext when none is
    // current.
    if (!context) return;
    if (glXGetCurrentContext() == context) glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
}

void GlWindow::makeCurrent() const {
    if (!glXMakeCurrent(display, window, context))
        throw std::runtime_error("glXMakeCurrent failed");
}

Image GlWindow::present() const {
    glXSwapBuffers(display, window);
    glFinish();
    return readImage(display, window);
}

}  // namespace qor::test
