/* An ordinary C program: display lists, an X font and a swap, checked in the window's pixels.
 * With an argument, that many threads do it at once, each with a window and context of its own. */

#include <GL/glx.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

/* The 128 glyphs cover character codes 0 to 127, so a byte of plain ASCII text is itself the
   offset of its display list. */
enum { kSize = 64, kFrames = 20, kMaxThreads = 8, kGlyphs = 128 };

static const unsigned long kWhite = 0xffffff;

static Display* display;
static XVisualInfo* visual;
static Font font;

/* The exit ends the whole process, whichever thread fails. */
static void require(int condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "failed: %s\n", what);
    exit(EXIT_FAILURE);
}

static Window openWindow(int place) {
    const Window root = DefaultRootWindow(display);
    /* A visual other than the parent's needs its own colormap and border pixel, else the creation
       fails with BadMatch. The border pixel is left at zero by the initializer. */
    XSetWindowAttributes attributes = {
        .colormap = XCreateColormap(display, root, visual->visual, AllocNone)};
    const Window window =
        XCreateWindow(display, root, place * kSize, 0, kSize, kSize, 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBorderPixel, &attributes);
    XMapWindow(display, window);
    return window;
}

static int countPixels(Drawable drawable, unsigned long color) {
    /* The plane mask keeps the low 24 bits, so stray bits above the colour can't spoil the
       comparison. */
    XImage* image = XGetImage(display, drawable, 0, 0, kSize, kSize, kWhite, ZPixmap);
    int count = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) count += XGetPixel(image, x, y) == color;
    }
    XDestroyImage(image);
    return count;
}

/* How many pixels X itself sets for the text. */
static int inkOf(const char* text, int length) {
    const Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), kSize, kSize, 24);
    GC gc = XCreateGC(display, pixmap, GCFont, &(XGCValues){.font = font});
    /* A new pixmap's contents are undefined. The foreground is still the default 0 here, so this
       blackens it before the text is drawn. */
    XFillRectangle(display, pixmap, gc, 0, 0, kSize, kSize);
    XSetForeground(display, gc, kWhite);
    XDrawString(display, pixmap, gc, 0, kSize / 2, text, length);
    XFreeGC(display, gc);
    return countPixels(pixmap, kWhite);
}

static void* drawFrames(void* argument) {
    const int place = *(const int*)argument;
    const Window window = openWindow(place);
    GLXContext context = glXCreateContext(display, visual, NULL, True);
    require(context && glXMakeCurrent(display, window, context), "a current context");

    const GLuint glyphs = glGenLists(kGlyphs);
    glXUseXFont(font, 0, kGlyphs, (int)glyphs);
    /* With this base the byte 'Q', 81, calls list glyphs + 81. */
    glListBase(glyphs);
    const GLuint lowerHalf = glGenLists(1);
    glNewList(lowerHalf, GL_COMPILE);
    glRectf(-1, -1, 1, 0);
    glEndList();

    const int ink = inkOf("Qor", 3);
    for (int frame = 1; frame <= kFrames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        /* The colour names the thread and the frame: place 2 in frame 5 gives 0x000205, which
           place << 8 | frame computes below. A stale frame or another thread's drawing therefore
           doesn't count. */
        glColor3ub(0, (GLubyte)place, (GLubyte)frame);
        glCallList(lowerHalf);
        glColor3f(1, 1, 1);
        /* The raster position takes the colour current at this moment, so white is set first. It
           lands at x 16, y 40 from the bottom, above the rectangle, which ends at 32. */
        glRasterPos2f(-0.5F, 0.25F);
        glCallLists(3, GL_UNSIGNED_BYTE, "Qor");
        glXSwapBuffers(display, window);
        glFinish();
        require(countPixels(window, place << 8 | frame) == kSize * kSize / 2, "the rectangle");
        /* Without the test of ink, text missing on both sides would pass as 0 == 0. */
        require(ink > 0 && countPixels(window, kWhite) == ink, "the text");
    }
    require(glGetError() == GL_NO_ERROR, "no GL error");
    glXMakeCurrent(display, None, NULL);
    glXDestroyContext(display, context);
    return NULL;
}

int main(int argc, char** argv) {
    const int threadCount = argc > 1 ? atoi(argv[1]) : 0;
    require(threadCount <= kMaxThreads, "few enough threads");
    require(threadCount == 0 || (XInitThreads() && glXInitThreadsQOR()), "threads");
    display = XOpenDisplay(NULL);
    require(display != NULL, "a display");
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_BLUE_SIZE, 8, None};
    visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    require(visual != NULL, "a visual");
    font = XLoadFont(display, "fixed");

    pthread_t threads[kMaxThreads];
    int places[kMaxThreads];
    for (int i = 0; i < threadCount; ++i) {
        places[i] = i + 1;
        require(pthread_create(&threads[i], NULL, drawFrames, &places[i]) == 0, "a thread");
    }
    /* The main thread draws too, at place 0, so an argument of 4 makes five windows. */
    drawFrames(&(int){0});
    for (int i = 0; i < threadCount; ++i) pthread_join(threads[i], NULL);

    XFree(visual);
    XCloseDisplay(display);
    return EXIT_SUCCESS;
}
