// How the library enters a core module: the shared object that renders direct contexts.
//
// The library looks for "ogl<device identifier>core.so.7", then for "oglQORWcore.so.7". It calls
// glcInit once per display and the screen initialisation once per screen; everything else goes
// through the operations that the latter fills in the GlxScreenRecord. A module is never unloaded.
//
// What a module has to reckon with:
//  - Any of its functions may be called with the application's display locked, so it never uses
//    that connection, and never calls a gl or glX function of the library.
//  - In a multi-threaded program, calls that create, bind or destroy come one at a time. Commands
//    and swaps of different rendering contexts come side by side.
//  - When a display is closed, the closing thread releases and destroys its rendering contexts,
//    those of other threads too, then its drawables, then its screens.
#pragma once

#include <cstdint>

#include "glcore/screen_record.h"

namespace qor {

struct mutex_t;

/// The screen record and the tables as screen_record.h and tables.h pin them. Any other layout is
/// another version.
inline constexpr int kCoreInterfaceVersion = 7;

/// A core module derives its own screen from this.
struct CoreScreen {
    GlxScreenRecord* record;
    const char* deviceName;  ///< Never null.
};

/// Fills every operation of `screen` and returns the module's own screen, or returns null, and is
/// then asked again for the next context. `screen` knows its display, index, size and
/// configurations. It and the two strings stay valid until `destroyScreen` returns.
/// `threadHashSize` is 0 while the program is single-threaded. The two unnamed arguments are 0.
using ScreenInitFunction = CoreScreen* (*)(GlxScreenRecord* screen, const char* deviceIdentifier,
                                           const char* devicePath, int, unsigned threadHashSize,
                                           int);

/// The one function that a module exports. Returns nonzero, having stored `*screenInit`, if it
/// implements interface `version`. After a refusal the display has only indirect contexts. Each
/// display calls the glcInit of its own module, whose `*screenInit` serves that display's screens.
///
/// Through the two table variables a module may redirect the commands of its current context; they
/// are dummies where the library cannot allow that. The four thread functions are null unless
/// `threadsLoaded`. The last argument is 0.
extern "C" [[gnu::visibility("default")]] int glcInit(
    ScreenInitFunction* screenInit, int version, TableVariable<ProcTable>* procTable,
    TableVariable<PrimTable>* primTable, bool threadsLoaded, int (*mutexInit)(mutex_t*, int, void*),
    int (*mutexLock)(mutex_t*), int (*mutexUnlock)(mutex_t*), uint32_t (*threadSelf)(),
    int screenCount, int);

}  // namespace qor
