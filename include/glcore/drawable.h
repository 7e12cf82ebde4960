// A window, pixmap or pbuffer that direct contexts render to.
#pragma once

#include <X11/X.h>

#include <cstdint>

namespace qor {

struct CoreDrawable;  ///< The core module's own record.
struct GlxFBConfig;
struct GlxScreenRecord;
struct PixFormat;

/// What the server reports about a drawable.
struct GlxDrawableAttributes {
    XID drawable;
    GlxFBConfig* fbConfig;  ///< Null unless the server named one that the client knows.
    PixFormat* pixFormat;
    uint32_t width;
    uint32_t height;
    uint8_t preservedContents;
    uint8_t largestPbuffer;
    uint32_t eventMask;
    uint8_t screen;
    uint32_t samples;
    uint8_t vendorFlag;
};

enum class DrawableKind {
    Window = 0,
    WindowWithAttributes = 1,  ///< It has a geometry but no map state: any other X pixmap.
    Offscreen = 2,             ///< A pbuffer or pixmap whose GLX attributes the server reports.
};

struct GlxDrawable {
    static constexpr int kNoOwner = -1;

    GlxDrawable* next;
    XID xid;        ///< For a GLX window or a GLX pixmap, the X drawable behind it.
    int ownerSlot;  ///< The thread-hash slot of the thread that bound it last, or kNoOwner.
    int screen;
    GlxFBConfig* fbConfig;
    void* grab;                         ///< A window's direct-access grab.
    GlxDrawableAttributes* attributes;  ///< Owned; null for DrawableKind::Window.
    GlxScreenRecord* screenRecord;
    CoreDrawable* coreDrawable;
    GlxDrawable* nextScreenDrawable;  ///< The same drawable on the next physical screen.

    // The library's own. The record is freed when it is on no list and has no use left.
    GlxDrawable** list;
    unsigned useCount;
};

}  // namespace qor
