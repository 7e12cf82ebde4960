/*
 * Puts a fresh indirect context on a scripted server and turns that server's log into requests a
 * test can compare. restart() has to run first: its takeRequests() empties the log and learns the
 * context tag, which the three builders of expected requests then put into what they return.
 */
#include "support/wire_fixture.h"

#include <stdexcept>
#include <utility>

namespace qor::test {

StandInServer::Script valueOfPname(std::map<uint32_t, int32_t> values, Action otherwise) {
    return
        [values = std::move(values), otherwise = std::move(otherwise)](const WireRequest& request) {
            const auto value = values.find(request.at(request.size() - 4));
            if (value == values.end()) return otherwise;
            return Action::reply(WireBytes().u32(0, 1, value->second));
        };
}

void WireTest::restart(StandInOptions options) {
    // The old window goes first, before connect() sets up the connection on which the next one is
    // made.
    gl.reset();
    options.directAccess = false;
    connect(options);
    gl.emplace(display, Rect{0, 0, 64, 64});
    server().onGlx(glx::kRender, Action::swallow());
    server().onGlx(glx::kRenderLarge, Action::swallow());
    takeRequests();
}

std::vector<WireRequest> WireTest::takeRequests() {
    // Unlike glFlush this is no GL command, so it may come between glBegin and glEnd.
    glXWaitGL();
    std::vector<WireRequest> requests = takeLog();
    // The wait's own request must end the log. It yields the tag and is then dropped, since the
    // test did not ask for it.
    if (requests.empty() || requests.back().minorOpcode() != glx::kWaitGL) {
        throw std::runtime_error("no indirect context is current");
    }
    contextTag = requests.back().body().at(0);
    requests.pop_back();
    return requests;
}

WireRequest WireTest::single(int opcode, const WireBytes& arguments) {
    return glxRequest(opcode, WireBytes().u32(contextTag).append(arguments));
}

WireRequest WireTest::vendorPrivate(uint32_t code, const WireBytes& arguments) {
    return glxRequest(glx::kVendorPrivate, WireBytes().u32(code, contextTag).append(arguments));
}

WireRequest WireTest::vendorPrivateWithReply(uint32_t code, const WireBytes& arguments) {
    return glxRequest(glx::kVendorPrivateWithReply, vendorPrivate(code, arguments).body());
}

}  // namespace qor::test
