#pragma once

#include <dlfcn.h>

namespace qor {

/// The function `name` of a loaded library, or null.
template <typename FunctionPointer>
FunctionPointer findFunction(void* library, const char* name) {
    return reinterpret_cast<FunctionPointer>(dlsym(library, name));
}

}  // namespace qor
