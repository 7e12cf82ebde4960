#pragma once

#include "support/image.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <vector>

namespace qor::test {

/// For glXChooseVisual, without the closing None.
using VisualAttributes = std::vector<int>;

/// RGB with 8 bits a channel, double-buffered, with depth and stencil buffers.
VisualAttributes usualVisual();

/// A mapped window with a context of its own, which is current when the constructor returns. The
/// context is direct where the display allows it. Throws, which fails the test, if a step fails.
struct GlWindow {
    GlWindow(Display* onDisplay, const Rect& place, VisualAttributes attributes = usualVisual(),
             GLXContext shareWith = nullptr);
    /// Releases the context if it is current and destroys it, unless `context` was set to null.
    /// The window goes when the display is closed.
    ~GlWindow();

    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    void makeCurrent() const;

    /// Swaps buffers, waits for the current context, and returns what the window then shows.
    Image present() const;

    Display* display;
    XOwned<XVisualInfo> visual;
    Window window = None;
    GLXContext context = nullptr;
};

}  // namespace qor::test
