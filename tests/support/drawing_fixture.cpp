/*
 * Chooses a drawing mode from the environment and gives each test a display, window and context
 * that match it. The servers are function-local statics, started at first use and then shared by
 * the tests of the process, while display and window are made anew in SetUp. TearDown undoes them
 * in reverse order.
 */
#include "support/drawing_fixture.h"

#include <cstdlib>
#include <stdexcept>

#include "server/stand_in_server.h"

namespace qor::test {
namespace {

// The first entry is the default. An entry without `xinerama`, such as defaults-4, makes SetUp
// leave QOR_OGL_XINERAMA as it finds it.
constexpr DrawingMode kModes[] = {
    {.name = "indirect"},
    {.name = "tcp", .overTcp = true},
    {.name = "direct", .screens = 1},
    {.name = "forwarding-2", .screens = 2, .xinerama = "singlethread"},
    {.name = "forwarding-4", .screens = 4, .xinerama = "singlethread"},
    {.name = "recording-2", .screens = 2, .xinerama = "multithread"},
    {.name = "recording-4", .screens = 4, .xinerama = "multithread"},
    {.name = "defaults-4", .screens = 4},
};

}  // namespace

const DrawingMode& drawingMode() {
    const char* name = std::getenv("QOR_TEST_MODE");
    for (const DrawingMode& mode : kModes) {
        // An unset variable matches at the first entry, so `name` is not null where the exception
        // text uses it. An empty value matches no entry and throws.
        if (!name || mode.name == name) return mode;
    }
    throw std::runtime_error(std::string("there is no drawing mode ") + name);
}

std::vector<GLenum> waitingErrors() {
    constexpr std::size_t kKindsOfError = 8;
    std::vector<GLenum> errors;
    // The limit ends the loop even if glGetError keeps giving errors, as it may without a current
    // context.
    while (errors.size() < kKindsOfError) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        errors.push_back(error);
    }
    return errors;
}

std::string DrawingTest::sharedDisplayName() {
    const DrawingMode& mode = drawingMode();
    static const HeadlessServer headless({kRootWidth, kRootHeight, mode.overTcp});
    if (!mode.isDirect())
        return mode.overTcp ? headless.loopbackDisplayName() : headless.displayName();
    // Constructed after `headless`, on which it is built, and therefore destroyed before it at
    // exit.
    static const standin::StandInServer standIn(headless,
                                                {.screens = mode.screens, .keepLog = false});
    return standIn.displayName();
}

void DrawingTest::SetUp() {
    // This comes before the display is opened, and so before any GLX call on it.
    if (drawingMode().xinerama) setenv("QOR_OGL_XINERAMA", drawingMode().xinerama, 1);
    display = openDisplay(sharedDisplayName()).release();
    useVisual(usualVisual());
}

void DrawingTest::TearDown() {
    // glGetError needs a current context, and a test may have released its own.
    if (glXGetCurrentContext()) {
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << "the test left a GL error";
    }
    // Destroying the context makes GLX calls on the display, so it must come before XCloseDisplay.
    gl.reset();
    if (display) XCloseDisplay(display);
}

void DrawingTest::useVisual(const VisualAttributes& attributes) {
    // emplace destroys the former GlWindow, and with it its context, before it makes the new one.
    gl.emplace(display, kPlace, attributes);
    ASSERT_EQ(glXIsDirect(display, gl->context) == True, drawingMode().isDirect());
}

void DrawingTest::usePixelCoordinates() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

bool DrawingTest::drawsEverywhere() {
    usePixelCoordinates();
    glClear(GL_COLOR_BUFFER_BIT);
    glRecti(0, 0, kSize, kSize);
    // All 256 * 256 = 65,536 pixels must be white. This relies on GL's initial colours: white for
    // drawing, black for clearing.
    return present().count(kWhite) == kSize * kSize;
}

}  // namespace qor::test
