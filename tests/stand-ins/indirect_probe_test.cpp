/*
 * Has the server fail context creation with chosen errors, and checks that the probe takes only
 * BadValue with the value False for a refusal.
 */
#include "support/server_fixture.h"

#include "launcher/indirect_probe.h"

namespace qor::test {
namespace {

using IndirectProbe = ServerTest;

TEST_F(IndirectProbe, TellsARefusalFromOtherFailures) {
    const auto refuses = [&] {
        return launcher::refusesIndirectContexts(server().displayName().c_str());
    };
    const auto failWithBadValue = [&](uint32_t value) {
        server().onGlx(glx::kCreateContext, [value](const WireRequest& request) {
            return Action::error(request, BadValue, value);
        });
    };
    connect();
    EXPECT_FALSE(refuses());
    // The same error code, but the value is a visual, so it is another complaint.
    failWithBadValue(XVisualIDFromVisual(DefaultVisual(display, 0)));
    EXPECT_FALSE(refuses());
    failWithBadValue(False);
    EXPECT_TRUE(refuses());
}

}  // namespace
}  // namespace qor::test
