// An interposer that says on standard error what happens to it.

#include <X11/Xlib.h>

#include <cstdio>

namespace {

[[gnu::destructor]] void onUnload() { std::fputs("unloaded ", stderr); }

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

void init_interposer() { std::fputs("init ", stderr); }
void pre_glXSwapBuffers(Display*, XID drawable) { std::fprintf(stderr, "pre(%lu) ", drawable); }
void post_glXSwapBuffers(Display*, XID drawable) { std::fprintf(stderr, "post(%lu) ", drawable); }
void post_glFlush() { std::fputs("flushed ", stderr); }
void post_glFinish() { std::fputs("finished ", stderr); }

}  // extern "C"
#pragma GCC visibility pop
