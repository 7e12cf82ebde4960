// What the library knows about one display.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <span>

#include "glcore/core_module.h"

namespace qor {

class KeptErrors;

inline constexpr int kMaxPhysicalScreens = 16;

/// A GLX window, or its counterpart on one further physical screen.
struct GlxWindow {
    GlxWindow* next;
    bool destroyedWhileCurrent;
    XID applicationId;  ///< The same in the records of all physical screens.
    XID glxWindow;
    Window xWindow;
    int screen;
    GlxFBConfig* fbConfig;
    GlxScreenRecord* screenRecord;
};

/// The X pixmap that a GLX pixmap of this client stands for.
struct GlxPixmapLink {
    GlxPixmapLink* next;
    XID glxPixmap;
    Pixmap xPixmap;
};

/// Built by the first GLX call on a display, and freed when the display is closed.
struct GlxDisplayPrivate {
    Display* display;
    uint8_t majorOpcode;
    int firstError;
    int firstEvent;

    int serverMajorVersion;
    int serverMinorVersion;  ///< At most 3.
    bool isQorServer;
    char* serverVendor;   ///< Owned; fetched on first use.
    char* serverVersion;  ///< Owned; fetched on first use.

    bool panoramiXPresent;
    int panoramiXFirstError;
    int panoramiXFirstEvent;
    int panoramiXMajorVersion;
    int panoramiXMinorVersion;
    bool multiScreenActive;
    int screenWidths[kMaxPhysicalScreens];
    int screenHeights[kMaxPhysicalScreens];
    XID screenDrawables[kMaxPhysicalScreens];  ///< The root window on each physical screen.

    int screenCount;  ///< Physical screens where PanoramiX is present, else X screens.
    int coreInitArgument;
    /// What the display's core module gave for its screens. Another display may have another.
    ScreenInitFunction screenInit;
    /// Owned. One per screen, and one more for the display's core-module state.
    GlxScreenRecord* screens;

    /// Owned. Where the errors of the library's own requests go; Xlib's lock of the display
    /// guards it.
    KeptErrors* keptErrors;

    // Owned, newest first. ThreadHashLock guards all three.
    GlxDrawable* drawableList;
    GlxWindow* glxWindowList;
    GlxPixmapLink* pixmapLinkList;
};

inline std::span<GlxScreenRecord> screenRecordsOf(const GlxDisplayPrivate& display) {
    return {display.screens, static_cast<std::size_t>(display.screenCount)};
}

/// Null when the display has no such screen.
inline GlxScreenRecord* findScreenRecord(const GlxDisplayPrivate& display, int screen) {
    return screen >= 0 && screen < display.screenCount ? &display.screens[screen] : nullptr;
}

/// Whether the server has the requests of GLX 1.3. An older one is sent their SGIX forms.
inline bool hasGlx13(const GlxDisplayPrivate& display) { return display.serverMinorVersion >= 3; }

inline std::span<GlxFBConfig> configsOf(const GlxScreenRecord& screen) {
    return {screen.configs, static_cast<std::size_t>(screen.configsLength)};
}

/// None when the server reported visuals only.
inline std::span<GlxFBConfig> fbConfigsOf(const GlxScreenRecord& screen) {
    return configsOf(screen).first(screen.configCount);
}

}  // namespace qor
