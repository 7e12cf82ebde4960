#pragma once

#include "support/x_errors.h"

#include <optional>
#include <vector>

#include "server/stand_in_server.h"

namespace qor::test {

namespace glx = standin::glx;
using standin::Action;
using standin::kOtherVendor;
using standin::kQorVendor;
using standin::StandInOptions;
using standin::StandInServer;
using standin::WireBytes;
using standin::WireRequest;

/// A test with a headless server of its own. It begins by calling one of the two connect functions:
///
///     connect({.vendor = kOtherVendor, .glxMinorVersion = 2});
///     server().onGlx(glx::kGetVisualConfigs, Action::reply(WireBytes().u32(0, 18)));
///     ... glX calls on `display` ...
///     EXPECT_THAT(takeLog(), Contains(glxRequest(glx::kQueryVersion, WireBytes().u32(1, 3))));
///
/// Connecting makes no GLX call. Connecting again closes the display and replaces the stand-in.
/// X errors are collected in `errors`, and fail the test unless it takes them.
class ServerTest : public testing::Test {
protected:
    ~ServerTest() override;

    /// Opens `display` on a stand-in server.
    void connect(const StandInOptions& options = {});

    /// Opens `display` on the headless server itself.
    void connectToHeadless();

    /// Closes `display`, if it is open.
    void disconnect();

    /// The stand-in that connect() started.
    StandInServer& server() { return standIn_.value(); }

    /// The GLX requests since the last call, those that waited in Xlib's buffer included.
    std::vector<WireRequest> takeLog();

    /// The GLX request that should carry `body` behind its opcodes and length, padded with zeros.
    WireRequest glxRequest(int minorOpcode, const WireBytes& body);

    HeadlessServer headless;
    XErrorRecorder errors;
    Display* display = nullptr;

private:
    std::optional<StandInServer> standIn_;
};

}  // namespace qor::test
