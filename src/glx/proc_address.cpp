// glXGetProcAddress: any symbol that this library exports.

#include <GL/glx.h>
#include <dlfcn.h>

#include <atomic>

namespace qor {
namespace {

/// The loader's handle of this very library. Never closed.
constinit std::atomic<void*> libGLInfo = nullptr;

/// The loaded file that holds `address`; all null if there is none.
Dl_info fileHolding(const void* address) {
    Dl_info file{};
    return dladdr(address, &file) ? file : Dl_info{};
}

void* findOwnSymbol(const char* name) {
    // Opening "libGL.so" by name could load some other library.
    const Dl_info self = fileHolding(&libGLInfo);
    if (!libGLInfo) libGLInfo = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!libGLInfo) return nullptr;

    // dlsym also searches the libraries that this one depends on.
    void* symbol = dlsym(libGLInfo, name);
    return fileHolding(symbol).dli_fbase == self.dli_fbase ? symbol : nullptr;
}

}  // namespace
}  // namespace qor

__GLXextFuncPtr glXGetProcAddress(const GLubyte* procName) {
    if (!procName) return nullptr;
    return reinterpret_cast<__GLXextFuncPtr>(
        qor::findOwnSymbol(reinterpret_cast<const char*>(procName)));
}
