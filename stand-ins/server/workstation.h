#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "pxa/stand_in_display.h"
#include "pxa/xcb_handles.h"
#include "server/action.h"
#include "server/client_memory.h"
#include "server/stand_in_options.h"

namespace qor::standin {

/// Everything in which the pretended server differs from the real one, as an Action per request.
class Workstation {
public:
    /// `onWindowMoved` is called once the real server has moved or resized a window. Throws
    /// std::runtime_error if that server cannot be reached.
    Workstation(const std::string& realServerName, StandInOptions options,
                std::function<void()> onWindowMoved);

    Action decide(const WireRequest& request, ClientMemory& client) const;

    const StandInOptions& options() const { return options_; }
    const ExtensionCodes& glxCodes() const { return glx_; }
    const ExtensionCodes& panoramiXCodes() const { return panoramiX_; }

    /// The X vendor string that StandInDisplay::of recognises; empty without direct access.
    std::string xVendor() const;

private:
    Action decideCore(const WireRequest& request) const;
    Action decidePanoramiX(const WireRequest& request) const;
    Action decideGlx(const WireRequest& request, ClientMemory& client) const;
    Action decideVendorPrivate(const WireRequest& request, ClientMemory& client) const;
    Action decideQor(const WireRequest& request, ClientMemory& client) const;

    Action serverString(const WireRequest& request) const;
    Action screenDrawables(const WireRequest& request) const;
    Action drawableAttributes(const WireRequest& request, size_t drawableOffset,
                              const ClientMemory& client) const;
    /// The FBConfig ID of the window's visual, if it is a window and its visual has one.
    std::optional<uint32_t> configOfWindow(XID window) const;
    /// Sends a request for any of our screens to the real server's only one.
    Action onRealScreen(const WireRequest& request, size_t screenOffset) const;
    Action createPixmap(const WireRequest& request, size_t screenOffset,
                        ClientMemory& client) const;
    /// A Qor client's render commands, in the encodings that the real server takes.
    Action qorRender(const WireRequest& request, ClientMemory& client) const;
    Action qorRenderLarge(const WireRequest& request, ClientMemory& client) const;
    /// Answers glGetError with an error that the stand-in raised itself, if there is one.
    Action getError(const WireRequest& request, ClientMemory& client) const;

    std::string realServerName_;
    StandInOptions options_;
    std::function<void()> onWindowMoved_;
    XcbConnection server_;
    ExtensionCodes glx_;
    ExtensionCodes panoramiX_;
    /// The FBConfig ID of each visual that has one.
    std::map<uint32_t, uint32_t> configOfVisual_;
    /// The longest request that the real server takes without the big-requests extension.
    size_t maxRequestBytes_;
    StandInDisplay layout_{};
};

}  // namespace qor::standin
