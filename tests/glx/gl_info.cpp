// What an information tool does on start: prints the GLX and GL strings, finds the entry points of
// every extension that they list, and asks for the implementation's limits. It fails where a
// program that believes the strings would crash, or where a query sets an error or overruns.
//
// Usage: gl_info direct|indirect

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/client_extensions.h"

namespace qor::test {
namespace {

/// The root window of a private display is 1024 pixels wide, so this window touches both screens
/// of a stand-in with two.
constexpr int kX = 448;
// The window covers x from 448 to 575, 64 pixels on each side of the middle at 512.
constexpr int kSize = 128;

// One query of printLimits, and how to make it without an error or an overrun.
struct Limit {
    GLenum pname;
    const char* name;
    // How many values GL writes for the query. The buffer is sized from it, so a count that is one
    // too small is reported as an overrun.
    int count;
    bool isFloat;
    /// The extension that defines it, if OpenGL 1.3 does not.
    const char* extension = nullptr;
};

// An entry beyond OpenGL 1.3 needs its extension named. Otherwise it is asked for everywhere, and
// an implementation without it sets an error that fails the run.
constexpr Limit kLimits[] = {
    {GL_MAX_ATTRIB_STACK_DEPTH, "GL_MAX_ATTRIB_STACK_DEPTH", 1, false},
    {GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, "GL_MAX_CLIENT_ATTRIB_STACK_DEPTH", 1, false},
    {GL_MAX_CLIP_PLANES, "GL_MAX_CLIP_PLANES", 1, false},
    {GL_MAX_EVAL_ORDER, "GL_MAX_EVAL_ORDER", 1, false},
    {GL_MAX_LIGHTS, "GL_MAX_LIGHTS", 1, false},
    {GL_MAX_LIST_NESTING, "GL_MAX_LIST_NESTING", 1, false},
    {GL_MAX_MODELVIEW_STACK_DEPTH, "GL_MAX_MODELVIEW_STACK_DEPTH", 1, false},
    {GL_MAX_NAME_STACK_DEPTH, "GL_MAX_NAME_STACK_DEPTH", 1, false},
    {GL_MAX_PIXEL_MAP_TABLE, "GL_MAX_PIXEL_MAP_TABLE", 1, false},
    {GL_MAX_PROJECTION_STACK_DEPTH, "GL_MAX_PROJECTION_STACK_DEPTH", 1, false},
    {GL_MAX_TEXTURE_STACK_DEPTH, "GL_MAX_TEXTURE_STACK_DEPTH", 1, false},
    {GL_MAX_TEXTURE_SIZE, "GL_MAX_TEXTURE_SIZE", 1, false},
    {GL_MAX_3D_TEXTURE_SIZE, "GL_MAX_3D_TEXTURE_SIZE", 1, false},
    {GL_MAX_CUBE_MAP_TEXTURE_SIZE, "GL_MAX_CUBE_MAP_TEXTURE_SIZE", 1, false},
    {GL_MAX_ELEMENTS_VERTICES, "GL_MAX_ELEMENTS_VERTICES", 1, false},
    {GL_MAX_ELEMENTS_INDICES, "GL_MAX_ELEMENTS_INDICES", 1, false},
    {GL_MAX_TEXTURE_UNITS, "GL_MAX_TEXTURE_UNITS", 1, false},
    {GL_MAX_VIEWPORT_DIMS, "GL_MAX_VIEWPORT_DIMS", 2, false},
    {GL_SUBPIXEL_BITS, "GL_SUBPIXEL_BITS", 1, false},
    {GL_SAMPLE_BUFFERS, "GL_SAMPLE_BUFFERS", 1, false},
    {GL_SAMPLES, "GL_SAMPLES", 1, false},
    {GL_NUM_COMPRESSED_TEXTURE_FORMATS, "GL_NUM_COMPRESSED_TEXTURE_FORMATS", 1, false},
    {GL_ALIASED_POINT_SIZE_RANGE, "GL_ALIASED_POINT_SIZE_RANGE", 2, true},
    {GL_SMOOTH_POINT_SIZE_RANGE, "GL_SMOOTH_POINT_SIZE_RANGE", 2, true},
    {GL_SMOOTH_POINT_SIZE_GRANULARITY, "GL_SMOOTH_POINT_SIZE_GRANULARITY", 1, true},
    {GL_ALIASED_LINE_WIDTH_RANGE, "GL_ALIASED_LINE_WIDTH_RANGE", 2, true},
    {GL_SMOOTH_LINE_WIDTH_RANGE, "GL_SMOOTH_LINE_WIDTH_RANGE", 2, true},
    {GL_SMOOTH_LINE_WIDTH_GRANULARITY, "GL_SMOOTH_LINE_WIDTH_GRANULARITY", 1, true},
    {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, "GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT", 1, true,
     "GL_EXT_texture_filter_anisotropic"},
    {GL_MAX_RECTANGLE_TEXTURE_SIZE_NV, "GL_MAX_RECTANGLE_TEXTURE_SIZE_NV", 1, false,
     "GL_NV_texture_rectangle"},
};

// Failures add up here and decide the exit status at the end of run, so one run reports every
// mismatch it meets and not just the first.
int failures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures;
}

// Each of the string queries may return null, which neither printf's %s nor a string_view accepts.
const char* orNull(const char* text) { return text ? text : "(null)"; }
const char* orNull(const GLubyte* text) { return orNull(reinterpret_cast<const char*>(text)); }

void checkGlxExtensions(const char* list) {
    for (const std::string& unserved : glxUnservedIn(orNull(list))) fail(unserved);
}

// The server's own list is only printed. The client's list and the usable one are checked, since a
// program picks its entry points by them.
void printGlxStrings(Display* display) {
    std::printf("server glx vendor string: %s\n",
                orNull(glXQueryServerString(display, 0, GLX_VENDOR)));
    std::printf("server glx version string: %s\n",
                orNull(glXQueryServerString(display, 0, GLX_VERSION)));
    std::printf("server glx extensions: %s\n",
                orNull(glXQueryServerString(display, 0, GLX_EXTENSIONS)));
    std::printf("client glx vendor string: %s\n", orNull(glXGetClientString(display, GLX_VENDOR)));
    std::printf("client glx version string: %s\n",
                orNull(glXGetClientString(display, GLX_VERSION)));
    const char* client = glXGetClientString(display, GLX_EXTENSIONS);
    std::printf("client glx extensions: %s\n", orNull(client));
    checkGlxExtensions(client);
    const char* usable = glXQueryExtensionsString(display, 0);
    std::printf("GLX extensions: %s\n", orNull(usable));
    checkGlxExtensions(usable);
}

// The version must start with two numbers and be at most 1.3. Pairs compare the major number
// first, so 1.4 and 2.0 both fail. Text after the numbers is ignored, and the "(null)" of a
// missing string fails to parse and is reported too.
void checkVersion(std::string_view version) {
    int major = 0;
    int minor = 0;
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
    if (std::sscanf(std::string(version).c_str(), "%d.%d", &major, &minor) != 2 ||
        std::pair(major, minor) > std::pair(1, 3)) {
        fail("a version that this library does not serve: " + std::string(version));
    }
}

void checkGlExtensions(std::string_view list) {
    if (list.empty()) fail("no GL extensions at all");
    for (const std::string& unserved : unservedIn(list)) fail("unserved: " + unserved);
}

// glGetString answers only with a current context, so run binds one first.
void printGlStrings() {
    std::printf("OpenGL vendor string: %s\n", orNull(glGetString(GL_VENDOR)));
    std::printf("OpenGL renderer string: %s\n", orNull(glGetString(GL_RENDERER)));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::printf("OpenGL version string: %s\n", orNull(version));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::printf("OpenGL extensions: %s\n", orNull(extensions));
    checkVersion(orNull(version));
    // A missing list goes on as an empty one and not as "(null)", which would be taken for the
    // name of an extension.
    checkGlExtensions(extensions ? extensions : "");
}

/// Queries into a buffer one longer than the limit needs, and fails if the last element changes.
template <typename T>
void printLimit(const Limit& limit, void (*query)(GLenum, T*)) {
    // An overrun that happened to write this same value would go unnoticed, so the mark is one
    // that no limit is expected to have.
    constexpr T kUntouched = -99;
    std::vector<T> values(limit.count + 1, kUntouched);
    // GL is not told the size of the buffer. For GL_MAX_VIEWPORT_DIMS it may fill values[0] and
    // values[1] of three, and values[2] must still hold the mark.
    query(limit.pname, values.data());
    if (values.back() != kUntouched) fail(std::string(limit.name) + " overran its buffer");
    std::printf("    %s =", limit.name);
    // The cast lets one format serve both types. %g keeps six digits, so 1048576 prints as
    // 1.04858e+06.
    for (int i = 0; i < limit.count; ++i) std::printf(" %g", static_cast<double>(values[i]));
    std::printf("\n");
}

void printLimits() {
    const std::string_view extensions = orNull(glGetString(GL_EXTENSIONS));
    std::printf("OpenGL limits:\n");
    for (const Limit& limit : kLimits) {
        // Asking for a limit of an absent extension would set GL_INVALID_ENUM, which the loop at
        // the end would count as a failure.
        if (limit.extension && !std::ranges::count(namesIn(extensions), limit.extension)) continue;
        if (limit.isFloat) {
            printLimit<GLfloat>(limit, glGetFloatv);
        } else {
            printLimit<GLint>(limit, glGetIntegerv);
        }
    }
    // GL can hold more than one error flag, and each call returns and clears one, so this reads
    // until none is left. It also picks up errors from before the limits. The number is decimal:
    // 1280 is GL_INVALID_ENUM.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        fail("GL error " + std::to_string(error));
    }
}

// Without a display, a visual or a current context there is nothing to ask, so those end the run
// at once. Later mismatches are only counted.
int run(bool wantDirect) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return EXIT_FAILURE;
    // GLX_RGBA and GLX_DOUBLEBUFFER stand alone in a glXChooseVisual list, while GLX_DEPTH_SIZE
    // takes the value after it.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) return EXIT_FAILURE;
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes windowAttributes{};
    // The chosen visual may differ from the root's, and then the window cannot inherit the root's
    // colormap: X would refuse it with BadMatch.
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    const Window window = XCreateWindow(display, root, kX, 0, kSize, kSize, 0, visual->depth,
                                        InputOutput, visual->visual, CWColormap, &windowAttributes);
    XMapWindow(display, window);
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (!context || !glXMakeCurrent(display, window, context)) return EXIT_FAILURE;
    // True in glXCreateContext is only a wish, and GLX may return an indirect context instead, so
    // the result has to be asked for.
    if ((glXIsDirect(display, context) == True) != wantDirect) fail("not the road asked for");

    printGlxStrings(display);
    printGlStrings();
    printLimits();

    // A context that is still current is not destroyed until it is released, so the release comes
    // first.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
    XFree(visual);
    XCloseDisplay(display);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace qor::test

// Wrong usage exits with 2, apart from the status of a failed check. Any other number of arguments
// leaves the road empty, which matches neither word.
int main(int argc, char** argv) {
    const std::string_view road = argc == 2 ? argv[1] : "";
    if (road != "direct" && road != "indirect") {
        std::fprintf(stderr, "Usage: gl_info direct|indirect\n");
        return 2;
    }
    // The word does not choose the road. It only says which one the context must turn out to have.
    return qor::test::run(road == "direct");
}
