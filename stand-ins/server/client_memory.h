#pragma once

#include <X11/X.h>

#include <cstdint>
#include <map>
#include <set>

namespace qor::standin {

/// What the stand-in remembers of one client. It goes with the connection, because the next client
/// gets the same resource IDs.
struct ClientMemory {
    /// The client has asked for per-screen drawables, so it wants to hear of windows that move.
    bool followsWindows = false;
    std::map<XID, float> videoResizeFactors;
    /// Direct contexts ask for a GLX pixmap's attributes by the ID of its X pixmap.
    std::map<XID, XID> glxPixmapOfPixmap;
    /// By context tag: a GL error that the stand-in raised in the real server's place, which the
    /// context's next glGetError returns.
    std::map<uint32_t, uint32_t> glErrorOfContext;
    /// The context tags whose RenderLarge series in progress is dropped.
    std::set<uint32_t> droppedSeries;
};

}  // namespace qor::standin
