#pragma once

#include "support/gl_window.h"
#include "support/x_errors.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qor::test {

/// One of the roads from a GL call to the screen.
struct DrawingMode {
    std::string_view name;
    /// Of the stand-in server, whose contexts are direct; 0 for the headless server alone.
    int screens = 0;
    bool overTcp = false;
    /// The value of QOR_OGL_XINERAMA, if it is set.
    const char* xinerama = nullptr;

    bool isDirect() const { return screens > 0; }
};

/// The mode that the environment variable QOR_TEST_MODE names: indirect (the default), tcp, direct,
/// forwarding-2, forwarding-4, recording-2, recording-4 or defaults-4.
const DrawingMode& drawingMode();

/// What glGetError gives until it gives GL_NO_ERROR, in order; never more than OpenGL has errors.
std::vector<GLenum> waitingErrors();

/// A test that must give the same picture in every mode. It begins with a display, a window and a
/// current context of its own, in GL's initial state, and fails if it leaves a GL or X error.
///
/// The tests share a process and a server, so none may change process-wide state, as
/// glXInitThreadsQOR does.
class DrawingTest : public testing::Test {
protected:
    static constexpr int kSize = 256;

    /// The root window is narrow, so that the window at kPlace touches every screen: their edges
    /// cross it at x = 130 with two screens, and at 30, 130 and 230 with four.
    static constexpr int kRootWidth = 400;
    static constexpr int kRootHeight = 768;
    static constexpr Rect kPlace{70, 10, kSize, kSize};
    /// For a second window.
    static constexpr Rect kPlaceBelow{70, 300, kSize, kSize};

    void SetUp() override;
    void TearDown() override;

    /// Starts again with a window and context of another visual.
    void useVisual(const VisualAttributes& attributes);

    /// Makes vertex (x, y) the bottom left corner of pixel (x, y), with z from -1 to 1, and leaves
    /// GL_MODELVIEW selected.
    static void usePixelCoordinates();

    /// Whether a white rectangle over the whole window still shows on every screen.
    bool drawsEverywhere();

    /// Swaps buffers and returns what the window shows.
    Image present() const { return gl->present(); }

    XErrorRecorder errors;
    Display* display = nullptr;
    std::optional<GlWindow> gl;

private:
    static std::string sharedDisplayName();
};

}  // namespace qor::test
