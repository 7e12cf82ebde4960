// A lit, depth-tested scene in an X window: a whole OpenGL program, to read and to start from.
//
//   scene               animates until a key is pressed or the window is closed
//   scene --save FILE   draws one frame and saves it as a PNG file

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <math.h>
#include <poll.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "picture.h"

// The pause comes on top of the drawing time, so without events the animation stays below 1000 /
// 16 = 62.5 frames a second.
enum { kWidth = 800, kHeight = 600, kFrameMilliseconds = 16 };

/// The display lists, counted from the first one. The ASCII characters follow the shapes.
enum { kFloorList, kTorusList, kSphereList, kCubeList, kFontLists, kListCount = kFontLists + 128 };

static const char kTitle[] = "OpenGL 1.3 and GLX 1.3 through libGL.so.1";
// Serves as both the clear colour and the fog colour, so that the distant floor melts into the
// background.
static const GLfloat kSky[] = {0.07F, 0.09F, 0.16F, 1};
static const float kFullTurn = 6.2831853F;

// `width` and `height` follow the ConfigureNotify events; the viewport, the frustum and the
// caption are computed from them anew in each frame.
typedef struct {
    Display* display;
    Window window;
    Colormap colormap;
    GLXContext context;
    Atom closeRequest;
    int width;
    int height;
} View;

// ---- Shapes -------------------------------------------------------------------------------------

/// Sweeps a circle of radius `tube` around the z axis at the distance `ring`. Half of that circle,
/// at no distance, makes a sphere.
static void drawSweptArc(float ring, float tube, float arc) {
    enum { kBands = 40, kSegments = 80 };
    for (int band = 0; band < kBands; ++band) {
        glBegin(GL_QUAD_STRIP);
        for (int segment = 0; segment <= kSegments; ++segment) {
            // The modulo gives the last segment exactly the angle of the first, so the strip
            // closes without a crack from rounding.
            const float around = kFullTurn * (float)(segment % kSegments) / kSegments;
            const float x = cosf(around);
            const float y = sinf(around);
            // The upper edge goes first, which winds the quads counter-clockwise as seen from
            // outside. The other order would have them culled.
            for (int edge = band + 1; edge >= band; --edge) {
                // Centres the arc on the outward direction: for a full turn, edge 0 lies at minus
                // half a turn, edge 20 at 0 and edge 40 at plus half a turn.
                const float across = arc * ((float)edge / kBands - 0.5F);
                const float out = cosf(across);
                const float up = sinf(across);
                glNormal3f(x * out, y * out, up);
                glVertex3f(x * (ring + tube * out), y * (ring + tube * out), tube * up);
            }
        }
        glEnd();
    }
}

static void drawTorus(void) { drawSweptArc(1.25F, 0.42F, kFullTurn); }

// With no ring radius, half a turn already runs from pole to pole; a full one would cover the
// sphere twice.
static void drawSphere(void) { drawSweptArc(0, 1, kFullTurn / 2); }

static void drawCube(void) {
    static const GLfloat kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        const int axis = face % 3;
        const GLfloat side = face < 3 ? 1 : -1;
        GLfloat point[3] = {0, 0, 0};
        point[axis] = side;
        // The other two coordinates are still 0 here, so the point doubles as the face's unit
        // normal.
        glNormal3fv(point);
        for (int corner = 0; corner < 4; ++corner) {
            // On the negative faces `side` mirrors one coordinate, which keeps the corners
            // counter-clockwise from outside. Face 4 (axis 1, side -1) starts at (-1, -1, 1).
            point[(axis + 1) % 3] = kCorners[corner][0] * side;
            point[(axis + 2) % 3] = kCorners[corner][1];
            glVertex3fv(point);
        }
    }
    glEnd();
}

static void drawFloor(void) {
    enum { kReach = 20 };
    static const GLfloat kTiles[2][3] = {{0.78F, 0.78F, 0.74F}, {0.20F, 0.24F, 0.32F}};
    glNormal3f(0, 1, 0);
    glBegin(GL_QUADS);
    for (int x = -kReach; x < kReach; ++x) {
        for (int z = -kReach; z < kReach; ++z) {
            // In C the remainder of a negative number is not positive: -39 % 2 is -1, which would
            // index before the table. abs makes it 1.
            glColor3fv(kTiles[abs(x + z) % 2]);
            glVertex3i(x, 0, z);
            glVertex3i(x, 0, z + 1);
            glVertex3i(x + 1, 0, z + 1);
            glVertex3i(x + 1, 0, z);
        }
    }
    glEnd();
}

static void compileList(GLuint list, void (*draw)(void)) {
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
}

/// Returns the first of the lists. Without the font, the characters draw nothing.
static GLuint compileLists(Display* display) {
    // The lists form one contiguous range, so each is addressed as the first plus its enum value.
    const GLuint lists = glGenLists(kListCount);
    compileList(lists + kFloorList, drawFloor);
    compileList(lists + kTorusList, drawTorus);
    compileList(lists + kSphereList, drawSphere);
    compileList(lists + kCubeList, drawCube);

    XFontStruct* font = XLoadQueryFont(display, "fixed");
    if (font) {
        // Character c lands in list `lists + kFontLists + c`, which lets drawCaption use the bytes
        // of a string as list numbers.
        glXUseXFont(font->fid, 0, kListCount - kFontLists, (int)lists + kFontLists);
        XFreeFont(display, font);
    }
    return lists;
}

// ---- One frame ----------------------------------------------------------------------------------

static void setUpState(void) {
    glClearColor(kSky[0], kSky[1], kSky[2], kSky[3]);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // drawSolids scales its shapes, and the normals change length with them: a size of 0.5 doubles
    // them. Without normalizing, the lighting would be wrong.
    glEnable(GL_NORMALIZE);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    // Unlike GL_LIGHT0, this light starts with a black diffuse colour and would add nothing. Its
    // specular colour stays black, so it makes no highlights.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, (const GLfloat[]){0.20F, 0.25F, 0.40F, 1});
    // From here on glColor sets the ambient and diffuse material; the specular part still needs
    // glMaterial, as in drawFrame.
    glEnable(GL_COLOR_MATERIAL);
    glMaterialf(GL_FRONT, GL_SHININESS, 50);

    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 8);
    // Halfway, at distance 15, a surface is half sky. The far edge of the floor lies almost 28
    // units from the eye and is thus pure fog.
    glFogf(GL_FOG_END, 22);
    glFogfv(GL_FOG_COLOR, kSky);
}

static void placeCameraAndLights(const View* view) {
    const double halfHeight = 0.36;
    // The vertical view is fixed and the horizontal one follows the window's shape: 800 by 600
    // gives 0.36 * 800 / 600 = 0.48.
    const double halfWidth = halfHeight * view->width / view->height;
    glViewport(0, 0, view->width, view->height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-halfWidth, halfWidth, -halfHeight, halfHeight, 1, 40);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, -1.3F, -8.5F);
    glRotatef(16, 1, 0, 0);
    // OpenGL transforms a light's position by the modelview matrix of the moment, so this must
    // follow the camera's placement. The last component, 1, makes this a point light; the 0 below
    // makes the other a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, (const GLfloat[]){-4, 8, 6, 1});
    glLightfv(GL_LIGHT1, GL_POSITION, (const GLfloat[]){6, 1, 2, 0});
}

typedef struct {
    int list;
    GLfloat colour[3];
    GLfloat position[3];
    GLfloat size;
    GLfloat degreesPerSecond;
} Solid;

static void drawSolids(GLuint lists, float seconds) {
    // The cube and the sphere reach 1 from their centres, so `size` is half an edge or a radius.
    // The last cube spans the heights 0 to 1, and the red sphere, of radius 0.45 at height 1.45,
    // rests on it.
    static const Solid kSolids[] = {
        {kTorusList, {0.95F, 0.62F, 0.12F}, {0, 1.67F, 0}, 1, 40},
        {kSphereList, {0.85F, 0.87F, 0.92F}, {0, 1.67F, 0}, 0.5F, 0},
        {kCubeList, {0.15F, 0.42F, 0.90F}, {-2.5F, 0.6F, 0.9F}, 0.6F, -25},
        {kSphereList, {0.20F, 0.75F, 0.40F}, {-2.1F, 1.15F, 1.3F}, 0.5F, 0},
        {kSphereList, {0.88F, 0.14F, 0.16F}, {2.4F, 1.45F, 1.1F}, 0.45F, 0},
        {kCubeList, {0.90F, 0.88F, 0.80F}, {2.4F, 0.5F, 1.1F}, 0.5F, 25},
    };
    for (size_t i = 0; i < sizeof kSolids / sizeof kSolids[0]; ++i) {
        const Solid* solid = &kSolids[i];
        glPushMatrix();
        glTranslatef(solid->position[0], solid->position[1], solid->position[2]);
        // Scaling applies to the vertices first, then this turn, then the translation, so each
        // solid spins about its own centre. At time 0 the torus stands at 40 * -0.8 = -32 degrees.
        glRotatef(solid->degreesPerSecond * (seconds - 0.8F), 0, 1, 0);
        glScalef(solid->size, solid->size, solid->size);
        glColor3fv(solid->colour);
        glCallList(lists + solid->list);
        glPopMatrix();
    }
}

static void drawCaption(const View* view, GLuint lists) {
    enum { kLeft = 16, kBelowTop = 24 };
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left. The camera's matrices need no
    // restoring, since placeCameraAndLights loads both again.
    glOrtho(0, view->width, 0, view->height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    // The raster position captures the current colour, lit if lighting is on, so the colour and
    // the disabled lighting must come first. In a window lower than 24 pixels the position is
    // invalid and the caption is not drawn.
    glRasterPos2i(kLeft, view->height - kBelowTop);
    glListBase(lists + kFontLists);
    glCallLists((GLsizei)strlen(kTitle), GL_UNSIGNED_BYTE, kTitle);
    glPopAttrib();
}

static void drawFrame(const View* view, GLuint lists, float seconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    placeCameraAndLights(view);
    // The specular material outlives the frame, so it is set to black for the floor and back to
    // bright for the solids each time.
    glMaterialfv(GL_FRONT, GL_SPECULAR, (const GLfloat[]){0, 0, 0, 1});
    glCallList(lists + kFloorList);
    glMaterialfv(GL_FRONT, GL_SPECULAR, (const GLfloat[]){0.8F, 0.8F, 0.8F, 1});
    drawSolids(lists, seconds);
    drawCaption(view, lists);
    glXSwapBuffers(view->display, view->window);

    // Wait until the picture is in the window, so that frames cannot pile up in a slow server.
    glFinish();
}

// ---- The window ---------------------------------------------------------------------------------

static _Noreturn void fail(const char* reason) {
    fprintf(stderr, "scene: %s\n", reason);
    exit(EXIT_FAILURE);
}

static void showWindow(View* view, const XVisualInfo* visual) {
    Display* display = view->display;
    const Window root = RootWindow(display, visual->screen);
    view->colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes = {
        .colormap = view->colormap,
        .event_mask = ExposureMask | KeyPressMask | StructureNotifyMask};
    // The border pixel, 0 here, must be given: when the visual differs from the parent's,
    // inheriting the parent's border can fail with BadMatch.
    view->window =
        XCreateWindow(display, root, 0, 0, view->width, view->height, 0, visual->depth, InputOutput,
                      visual->visual, CWBorderPixel | CWColormap | CWEventMask, &attributes);
    XStoreName(display, view->window, kTitle);
    view->closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Asks the window manager to send a ClientMessage on closing, which handleEvents looks for,
    // rather than cut the connection.
    XSetWMProtocols(display, view->window, &view->closeRequest, 1);

    // What is drawn before the first exposure is lost.
    XEvent exposure;
    XMapWindow(display, view->window);
    // Takes only the exposure; a ConfigureNotify stays queued for handleEvents.
    XWindowEvent(display, view->window, ExposureMask, &exposure);
}

/// Opens a window and makes a new context current in it.
static View openView(void) {
    View view = {.display = XOpenDisplay(NULL), .width = kWidth, .height = kHeight};
    if (!view.display) fail("cannot open the display");

    // The first two names are flags that stand alone; each size is followed by its minimum, and
    // None ends the list.
    int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(view.display, DefaultScreen(view.display), wanted);
    if (!visual) fail("the display has no double-buffered RGBA visual with a depth buffer");

    view.context = glXCreateContext(view.display, visual, NULL, True);
    if (!view.context) fail("cannot create a context");
    showWindow(&view, visual);
    XFree(visual);

    if (!glXMakeCurrent(view.display, view.window, view.context)) fail("cannot use the context");
    return view;
}

static void closeView(const View* view) {
    // The context is released before it is destroyed, and the connection goes last because every
    // other call needs it.
    glXMakeCurrent(view->display, None, NULL);
    glXDestroyContext(view->display, view->context);
    XDestroyWindow(view->display, view->window);
    XFreeColormap(view->display, view->colormap);
    XCloseDisplay(view->display);
}

/// Takes the events that have arrived. False once the user has had enough.
static bool handleEvents(View* view) {
    while (XPending(view->display)) {
        XEvent event;
        XNextEvent(view->display, &event);
        if (event.type == KeyPress) return false;
        if (event.type == ClientMessage && (Atom)event.xclient.data.l[0] == view->closeRequest) {
            return false;
        }
        if (event.type == ConfigureNotify) {
            view->width = event.xconfigure.width;
            view->height = event.xconfigure.height;
        }
    }
    return true;
}

static double secondsNow(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static void animate(View* view, GLuint lists) {
    struct pollfd connection = {.fd = ConnectionNumber(view->display), .events = POLLIN};
    const double start = secondsNow();
    while (handleEvents(view)) {
        // Subtracting in double first keeps the fractions of a second that a float of the raw
        // clock could lose.
        drawFrame(view, lists, (float)(secondsNow() - start));
        // Input on the X connection ends the wait early, so a key press need not wait out the
        // pause.
        poll(&connection, 1, kFrameMilliseconds);
    }
}

static bool saveFrame(View* view, GLuint lists, const char* path) {
    handleEvents(view);  // A window manager may have chosen another size.
    drawFrame(view, lists, 0);
    // drawFrame has swapped and finished by now, so the window holds the complete frame.
    if (!saveWindowPicture(view->display, view->window, path)) return false;
    printf("Saved the picture as %s\n", path);
    return true;
}

int main(int argc, char** argv) {
    const bool save = argc == 3 && strcmp(argv[1], "--save") == 0;
    if (argc > 1 && !save) fail("usage: scene [--save FILE]");

    View view = openView();
    // Needs the context that openView has made current, as do the lists below.
    setUpState();
    const GLuint lists = compileLists(view.display);

    bool succeeded = true;
    if (save) {
        succeeded = saveFrame(&view, lists, argv[2]);
    } else {
        animate(&view, lists);
    }
    closeView(&view);
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
