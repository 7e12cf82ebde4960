#pragma once

// What libpxa and the drawing core module need to know of a stand-in display. Header only; nothing
// here sends a request, takes a lock or allocates.

#include <X11/Xlib.h>

#include <cstdio>
#include <optional>
#include <string_view>

namespace qor::standin {

/// The part of the root window that one physical screen shows. It starts at the top edge.
struct Column {
    int x;
    int width;
    int height;
};

/// The stand-in describes itself in the X vendor string of the connection set-up: this text, the
/// number of screens, a blank, and the name of the real server.
inline constexpr char kVendorPrefix[] = "Qor stand-in ";

struct StandInDisplay {
    /// The display name of the headless server behind the stand-in. Windows, pixmaps, fonts,
    /// visuals and configurations have the same IDs on both.
    char realServerName[64];
    int screenCount;
    int rootWidth;
    int rootHeight;

    /// Empty unless `display` is connected to a stand-in that offers direct access.
    static std::optional<StandInDisplay> of(Display* display) {
        StandInDisplay standIn{.rootWidth = DisplayWidth(display, 0),
                               .rootHeight = DisplayHeight(display, 0)};
        const std::string_view vendor = ServerVendor(display);
        if (!vendor.starts_with(kVendorPrefix)) return std::nullopt;
        const int fields = std::sscanf(vendor.data() + sizeof kVendorPrefix - 1, "%d %63s",
                                       &standIn.screenCount, standIn.realServerName);
        if (fields != 2 || standIn.screenCount < 1) return std::nullopt;
        return standIn;
    }

    /// The columns cover the root window from left to right; their widths differ by one at most.
    Column column(int screen) const {
        const int left = rootWidth * screen / screenCount;
        const int right = rootWidth * (screen + 1) / screenCount;
        return {left, right - left, rootHeight};
    }
};

/// A per-screen drawable is the real ID with the screen's index in the top four bits, so on screen
/// 0 it is the real ID itself. The IDs of a server's first 511 clients leave those bits free.
inline constexpr int kScreenShift = 28;
inline constexpr int kMostScreens = 16;

constexpr XID perScreenDrawable(XID real, int screen) { return real | XID(screen) << kScreenShift; }
constexpr XID realDrawable(XID perScreen) { return perScreen & ((XID{1} << kScreenShift) - 1); }
constexpr int screenOfDrawable(XID perScreen) {
    return static_cast<int>(perScreen >> kScreenShift);
}

}  // namespace qor::standin
