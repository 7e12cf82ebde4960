/*
 * Makes a screen ready for direct rendering: it identifies the graphics device, loads and enters
 * the core module once per display, and then has the module set up the screen. Progress is kept in
 * `coreState`, in each screen's record for the screen and in the extra record after the last
 * screen for the module. What the display-wide step finds, the screen function and the visual
 * library, is used by each later screen. The caller holds the locks, which are put aside only
 * while the server is asked.
 */
#include "direct/core_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "context/thread_library.h"
#include "direct/graphics_device.h"
#include "direct/module_search.h"
#include "dispatch/dispatch_variables.h"
#include "glcore/core_module.h"
#include "wire/display_and_hash_lock.h"

namespace qor {
namespace {

// Serves only as the place where glcInit stores its result; enterModule moves the value into the
// display at once.
constinit ScreenInitFunction glcScreenInitFunc = nullptr;

std::optional<LoadedModule> loadCoreFile(const char* fileName) {
    return glxcommonLoadDriver({.fileName = fileName, .symbol = "glcInit"});
}

std::optional<LoadedModule> loadCoreFor(const char* deviceIdentifier) {
    // The format is `ogl`, the identifier, `core.so.` and the version, so `QORW` gives
    // `oglQORWcore.so.` and the number. The sample name in the sizeof accounts for the fixed
    // letters, a one-digit version and the terminating null; the identifier's length is added to
    // it.
    char fileName[sizeof "oglcore.so.7" + kMaxDeviceIdentifierLength];
    std::snprintf(fileName, sizeof fileName, "ogl%score.so.%d", deviceIdentifier,
                  kCoreInterfaceVersion);
    return loadCoreFile(fileName);
}

std::optional<LoadedModule> findCoreModule(const char* deviceIdentifier) {
    // secure_getenv gives null in a program that runs with raised privileges, so the variable has
    // no effect there. A file chosen this way is the only one tried: if it does not load, there is
    // no fallback to the device's module.
    if (const char* chosen = secure_getenv("QOR_OGL_CORETESTSO")) return loadCoreFile(chosen);
    if (auto module = loadCoreFor(deviceIdentifier)) return module;
    return loadCoreFor("QORW");
}

// Skips leading spaces and stops at the next one: `  1.0 beta` gives `1.0`, and an empty text
// gives an empty view. The view points into `text` and is valid only as long as that is.
std::string_view firstWordOf(const char* text) {
    text += std::strspn(text, " ");
    return {text, std::strcspn(text, " ")};
}

/// The visual library is optional, and of use to the core module alone.
void loadVisualLibrary(GlxScreenRecord& displayWide) {
    const auto library = glxcommonLoadDriver({.fileName = "libvis.so.1", .symbol = "vl_version"});
    if (!library) return;
    const char* version = reinterpret_cast<const char* (*)()>(library->symbol)();
    // The whole first word must match, so `1.0 beta` is accepted and `1.01` is not. After a
    // refusal the record keeps no handle, and the core module is entered all the same.
    if (!version || firstWordOf(version) != "1.0") return;
    displayWide.libvisHandle = library->handle;
    displayWide.libvisAccepted = true;
}

/// The function that glcInit stores serves only the display that it was called for, so it is
/// taken from the process-wide variable at once. A module that stores none has refused.
bool enterModule(const LoadedModule& module, GlxDisplayPrivate& display, unsigned threadHashSize) {
    const bool mayRedirect = threadHashSize == 0 && !display.multiScreenActive;
    const auto init = reinterpret_cast<decltype(&glcInit)>(module.symbol);
    // Cleared so that a function left by an earlier module is not taken for this one's when
    // glcInit stores nothing.
    glcScreenInitFunc = nullptr;
    const bool accepted = init(&glcScreenInitFunc, kCoreInterfaceVersion,
                               mayRedirect ? &curProcTablePtr : &dummyProcTable,
                               mayRedirect ? &qorOglCurPrimTablePtr : &dummyPrimTable,
                               libthreadIsOpened, glx_mutex_init, glx_mutex_lock, glx_mutex_unlock,
                               glx_thr_self, display.screenCount, 0) != 0;
    display.screenInit = accepted ? glcScreenInitFunc : nullptr;
    return display.screenInit != nullptr;
}

// The array has one element more than there are screens: with 2 screens, indices 0 and 1 are
// screens and index 2 is this record.
GlxScreenRecord& displayWideRecordOf(const GlxDisplayPrivate& display) {
    return display.screens[display.screenCount];
}

void loadModule(GlxDisplayPrivate& display, const GraphicsDevice& device, unsigned threadHashSize) {
    GlxScreenRecord& displayWide = displayWideRecordOf(display);
    // Set before the attempt, so that each failure below leaves it in place. The caller loads only
    // from Untried, so a display whose module failed is not tried again.
    displayWide.coreState = CoreState::FailedOrLoading;
    const auto module = findCoreModule(device.identifier.get());
    if (!module) return;
    if (module->platformSpecific) loadVisualLibrary(displayWide);
    if (enterModule(*module, display, threadHashSize)) displayWide.coreState = CoreState::Ready;
}

void noteScreenSize(GlxScreenRecord& record, const GlxDisplayPrivate& display) {
    // A physical screen need not be an X screen, even with multi-screen rendering switched off.
    if (display.multiScreenActive || record.screen >= ScreenCount(display.display)) {
        record.coreScreenWidth = display.screenWidths[record.screen];
        record.coreScreenHeight = display.screenHeights[record.screen];
    } else {
        // DisplayWidth indexes Xlib's own screens without a check, which is why the index was
        // compared with ScreenCount. Physical screen 2 of a display with one X screen takes its
        // size from `screenWidths[2]` instead.
        record.coreScreenWidth = DisplayWidth(display.display, record.screen);
        record.coreScreenHeight = DisplayHeight(display.display, record.screen);
    }
}

// Takes `device` by value and hands its strings to the record only on success; after a failure
// they are freed on return. The record then stays short of Ready, and a later call tries the
// screen again, unlike the module.
bool initScreen(GlxScreenRecord& record, const GlxDisplayPrivate& display, GraphicsDevice device,
                unsigned threadHashSize) {
    record.coreState = CoreState::FailedOrLoading;
    // The record itself is passed to the module's screen function, so the library handle and the
    // screen size have to be in it before that call.
    record.libvisAccepted = displayWideRecordOf(display).libvisAccepted;
    record.libvisHandle = displayWideRecordOf(display).libvisHandle;
    noteScreenSize(record, display);
    record.reservedWord = 0;

    record.coreScreen = display.screenInit(&record, device.identifier.get(), device.path.get(), 0,
                                           threadHashSize, display.coreInitArgument);
    if (!record.coreScreen) return false;
    record.deviceIdentifier = device.identifier.release();
    record.devicePath = device.path.release();
    record.coreState = CoreState::Ready;
    return true;
}

}  // namespace

bool __glxcLoadInitModule(GlxDisplayPrivate& display, int screen, unsigned threadHashSize) {
    std::optional<GraphicsDevice> device;
    {
        // Asking the server reads nothing that another thread changes, but that thread may load
        // the module and prepare the screen meanwhile.
        const RoundTripAside aside;
        device = identifyDevice(display, screen);
    }
    // Looks again now that the locks are held once more. This comes before the test of `device`,
    // because a screen that another thread has prepared is usable even if this thread could not
    // identify the device.
    if (display.screens[screen].coreState == CoreState::Ready) return true;
    if (!device) return false;

    // A reference and not a copy, so the test after loadModule sees the state that it has just
    // set.
    const GlxScreenRecord& displayWide = displayWideRecordOf(display);
    if (displayWide.coreState == CoreState::Untried) loadModule(display, *device, threadHashSize);
    return displayWide.coreState == CoreState::Ready &&
           initScreen(display.screens[screen], display, std::move(*device), threadHashSize);
}

}  // namespace qor
