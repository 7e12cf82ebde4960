#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "headless/headless_server.h"
#include "server/action.h"
#include "server/connection.h"
#include "server/sockets.h"
#include "server/stand_in_options.h"
#include "server/workstation.h"

namespace qor::standin {

/// The stand-in for a Qor workstation's X server: a proxy in front of a headless server, running on
/// a thread of its own. It passes everything through, except what its options and scripts change.
///
///     server.onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(2, 0)));
///     server.onVendor(0x80B, [](auto& r) { return Action::error(r, BadAlloc); });
///
/// Any thread may call any function. Close the displays before destroying their server.
class StandInServer {
public:
    /// Runs on the server's thread, so it must not use a display of this server. Action::forward()
    /// and Action::rewrite() leave the request to what the stand-in does without a script. A script
    /// that reads past the end of a request answers BadLength.
    struct Script : std::function<Action(const WireRequest&)> {
        using function::function;
        /// The same action for every request.
        Script(const Action& action) : function([action](const WireRequest&) { return action; }) {}
    };

    explicit StandInServer(const HeadlessServer& realServer, StandInOptions options = {});
    /// In front of any server, another stand-in among them.
    explicit StandInServer(std::string realServerName, StandInOptions options = {});
    ~StandInServer();

    /// The name for XOpenDisplay.
    const std::string& displayName() const { return listener_.displayName; }

    const ExtensionCodes& glxCodes() const { return workstation_.glxCodes(); }
    const ExtensionCodes& panoramiXCodes() const { return workstation_.panoramiXCodes(); }

    /// Each scripts the requests that arrive from now on: those of GLX with a minor opcode, those
    /// with a vendor code, or all with a major opcode. The newest script that matches is the one
    /// run.
    void onGlx(int minorOpcode, Script script);
    void onVendor(uint32_t vendorCode, Script script);
    void onMajor(int majorOpcode, Script script);
    void clearScripts();

    /// Hands over the GLX requests of all clients since the last call, scripted or not. Requests
    /// that are still on their way are not among them: call XSync first.
    std::vector<WireRequest> takeLog();

    /// Sends a GLX event to every client. It has arrived when the client's next XSync returns.
    void sendEvent(glx::Event event);

private:
    struct Rule {
        std::function<bool(const WireRequest&)> matches;
        std::shared_ptr<Script> script;
    };

    void serve();
    void acceptClient();
    Action decide(const WireRequest& request, ClientMemory& client);
    Action applyScripts(const WireRequest& request, ClientMemory& client);
    void notifyWindowMoved();
    void addRule(std::function<bool(const WireRequest&)> matches, Script script);
    bool isGlx(const WireRequest& request) const;
    void wake() const;

    std::string realServerName_;
    Listener listener_ = listenOnFreeDisplay();
    FileDescriptor wakeUp_;

    /// Guards all below. Recursive, because scripts run under it and may call the server.
    std::recursive_mutex mutex_;
    Workstation workstation_;
    std::list<Connection> connections_;
    std::vector<Rule> rules_;
    std::vector<WireRequest> log_;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace qor::standin
