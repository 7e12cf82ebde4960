#pragma once

#include <X11/Xlib.h>
#include <stdbool.h>

/// Saves what a visible TrueColor window shows as a PNG file. On failure it says why on the
/// standard error stream.
bool saveWindowPicture(Display* display, Window window, const char* path);
