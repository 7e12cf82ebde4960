// Xlib's interface for extension libraries, without the macros that break the C++ library.
#pragma once

#include <X11/Xlibint.h>

#undef min
#undef max
