/*
 * Builds an ordered list of candidate paths for a module, loads the first that dlopen() accepts
 * and optionally resolves one symbol in it. The machine class reported by sysinfo() selects the
 * platform folders, so without it nothing is tried at all. Each path carries its platformSpecific
 * flag through to the LoadedModule.
 */
#include "direct/module_search.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/machine_class.h"

namespace qor {
namespace {

/// The generic folders are this machine class's own.
constexpr char kGenericMachineClass[] = "qor4v";

template <typename... Parts>
ModulePath joinPath(bool platformSpecific, Parts... parts) {
    ModulePath path{.platformSpecific = platformSpecific};
    // The text starts out all zero, so a path that does not fit stays empty and the search skips
    // it. The strict comparison leaves room for the terminator: 255 characters fit, 256 do not.
    if ((std::strlen(parts) + ...) < sizeof path.text) {
        char* end = path.text;
        ((end = stpcpy(end, parts)), ...);
    }
    return path;
}

bool exists(const char* path) {
    struct stat file {};
    return stat(path, &file) == 0;
}

void announce(const char* path) {
    if (std::getenv("QOR_OGL_SHOW_LIBS")) std::fprintf(stderr, "Using: %s\n", path);
}

std::optional<LoadedModule> lookInside(void* handle, const ModulePath& path, const char* name) {
    if (!name) {
        announce(path.text);
        return LoadedModule{handle, nullptr, path.platformSpecific};
    }
    void* symbol = dlsym(handle, name);
    if (!symbol) return std::nullopt;
    // The symbol may come from a dependency of the module, so the file announced is the one that
    // defines it, not necessarily the one that was opened.
    if (Dl_info origin; dladdr(symbol, &origin)) announce(origin.dli_fname);
    return LoadedModule{handle, symbol, path.platformSpecific};
}

}  // namespace

std::array<ModulePath, 5> modulePathsFor(const ModuleQuery& query, const char* machineClass) {
    // On a "qor4v" machine the generic folders double as the platform's own: the two platform
    // entries stay empty and the generic ones are flagged platform-specific. On any other class
    // all five are filled, and the last two are flagged false.
    const bool generic = std::strcmp(machineClass, kGenericMachineClass) == 0;
    const auto below = [&](bool platformSpecific, auto... folders) {
        return joinPath(platformSpecific, folders..., "/lib/sparcv9/GL/",
                        query.deviceHandler ? "devhandlers/" : "", query.fileName, query.suffix);
    };
    return {
        joinPath(true, query.fileName, query.suffix),
        generic ? ModulePath{} : below(true, "/etc/vantar/platform/", machineClass),
        generic ? ModulePath{} : below(true, "/usr/vantar/platform/", machineClass),
        below(generic, "/etc/vantar"),
        below(generic, "/usr/vantar"),
    };
}

std::optional<LoadedModule> glxcommonLoadDriver(const ModuleQuery& query) {
    const HeapPtr<char[]> machineClass = glxcommonSysinfo(SI_MACHINE);
    if (!machineClass) return std::nullopt;

    const auto paths = modulePathsFor(query, machineClass.get());
    for (const ModulePath& path : paths) {
        // The first entry has no folder in front of the file name, so stat() would test it against
        // the working directory instead of the loader's search path. It therefore goes to dlopen()
        // unchecked.
        const bool loaderSearches = &path == &paths.front();
        if (path.text[0] == '\0' || !(loaderSearches || exists(path.text))) continue;
        if (void* handle = dlopen(path.text, RTLD_LAZY | (query.global ? RTLD_GLOBAL : 0))) {
            return lookInside(handle, path, query.symbol);
        }
    }
    return std::nullopt;
}

HeapPtr<char[]> glxcommonSysinfo(int command) {
    constexpr long kUsualSize = 33;
    constexpr int kAttempts = 2;  // The first tells the size that is needed.

    long size = kUsualSize;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        HeapPtr<char[]> text = allocateArray<char>(size);
        const long needed = text ? sysinfo(command, text.get(), size) : -1;
        if (needed <= 0) break;
        // sysinfo() returns the size it needs, terminator included, even when it had to truncate.
        // If 40 bytes are needed, the first call with 33 returns 40 and the second succeeds with a
        // buffer of 40. Should the text have grown again by then, the result is null.
        if (needed <= size) return text;
        size = needed;
    }
    return nullptr;
}

}  // namespace qor
