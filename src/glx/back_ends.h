// The functions in the GLX function vector. Each has the contract of its glX namesake.
#pragma once

#include <GL/glx.h>

namespace qor {

#define GLX_BACK_END(name, result, parameters, arguments) result __glX##name parameters;
#include "dispatch/glx_back_ends.def"
#undef GLX_BACK_END

}  // namespace qor
