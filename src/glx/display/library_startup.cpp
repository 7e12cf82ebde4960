#include "glx/display/library_startup.h"

#include <dlfcn.h>

#include <atomic>

#include "glx/display/display_setup.h"
#include "indirect/commands/unencoded_commands.h"
#include "indirect/indirect_tables.h"
#include "pxa/pxa.h"
#include "threads/scoped_lock.h"

namespace qor {
namespace {

constexpr int kPxaInterfaceVersion = 1;

constinit std::atomic<bool> __glX_firstTime = true;
constinit mutex_t startupLock{};

/// A core module finds these libraries' symbols only if they are in the global scope, where they
/// are not when the application has opened libGL with dlopen.
bool shareWithCoreModules(const char* library) {
    return dlopen(library, RTLD_LAZY | RTLD_GLOBAL) != nullptr;
}

}  // namespace

bool startLibrary() {
    if (libraryHasStarted()) return true;
    const ScopedLock lock(startupLock);
    if (libraryHasStarted()) return true;

    // By their run-time names: the unversioned ones come only with development packages.
    if (!shareWithCoreModules("libX11.so.6") || !shareWithCoreModules("libpxa.so.1")) return false;
    pxa_init_version(kPxaInterfaceVersion);
    init_IndirectTable(__glIndirectTable);
    init_IndirectPrimTable(__glIndirectPrimTable);
    unencodedQuerySetUp = __glXCommonInit;
    __glX_firstTime = false;
    return true;
}

bool libraryHasStarted() { return !__glX_firstTime; }

}  // namespace qor
