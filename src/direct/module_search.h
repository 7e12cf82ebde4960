// Where modules are looked for.
#pragma once

#include <array>
#include <optional>

#include "base/heap.h"

namespace qor {

struct ModuleQuery {
    const char* fileName;
    const char* symbol = nullptr;  ///< Null when loading is all that is wanted.
    const char* suffix = "";       ///< Appended to every path.
    bool global = true;            ///< The module's symbols join the global scope.
    bool deviceHandler = false;    ///< It lives in the subfolder of the device handlers.
};

struct ModulePath {
    char text[256];  ///< Empty where there is nothing to try.
    bool platformSpecific;
};

/// The places to try, best first: wherever the dynamic loader looks, the two folders of the
/// machine class, and the two generic ones. A path that is too long is left out.
std::array<ModulePath, 5> modulePathsFor(const ModuleQuery& query, const char* machineClass);

struct LoadedModule {
    void* handle;  ///< Never closed.
    void* symbol;
    bool platformSpecific;
};

/// Loads the first module that it can. Empty when there is none, or when that one lacks the symbol.
/// With QOR_OGL_SHOW_LIBS set it says on standard error which file it took.
std::optional<LoadedModule> glxcommonLoadDriver(const ModuleQuery& query);

/// The text that sysinfo() has for `command`, or null.
HeapPtr<char[]> glxcommonSysinfo(int command);

}  // namespace qor
