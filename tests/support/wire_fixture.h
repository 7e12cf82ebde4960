#pragma once

#include "support/gl_window.h"
#include "support/render_commands.h"
#include "support/server_fixture.h"

#include <map>

namespace qor::test {

/// For byte-exact checks: an indirect context is current through a stand-in Qor server.
///
///     glColor3f(1, 0, 0);
///     EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{8, WireBytes().f32(1, 0, 0)}));
///
///     server().onGlx(104, Action::reply(WireBytes().u32(7)));
///     EXPECT_EQ(glGenLists(2), 7u);
///     EXPECT_THAT(takeRequests(), ElementsAre(single(104, WireBytes().u32(2))));
///
/// Render commands never reach the real server, which would reject those it does not know, until
/// server().clearScripts(). Other requests do reach it, unless they are scripted.
/// Answers a query of one value, such as a size, with what `values` has for the request's last
/// word, its pname. Any other pname gets `otherwise`, a refusal by default.
StandInServer::Script valueOfPname(std::map<uint32_t, int32_t> values,
                                   Action otherwise = Action::reply(WireBytes().u32(0, 0)));

class WireTest : public ServerTest {
protected:
    void SetUp() override { restart({}); }

    /// Starts again with a new context on another kind of server, such as {.vendor = kOtherVendor}.
    void restart(StandInOptions options);

    /// Flushes the render buffer and returns the GLX requests since the last take.
    std::vector<WireRequest> takeRequests();

    /// The render commands in takeRequests().
    std::vector<RenderCommand> takeCommands() { return renderCommandsOf(takeRequests()); }

    /// The requests that the current context should send for these arguments.
    WireRequest single(int opcode, const WireBytes& arguments = {});
    WireRequest vendorPrivate(uint32_t code, const WireBytes& arguments = {});
    WireRequest vendorPrivateWithReply(uint32_t code, const WireBytes& arguments = {});

    /// Of 64 by 64 pixels.
    std::optional<GlWindow> gl;
    uint32_t contextTag = 0;
};

}  // namespace qor::test
