#include "support/server_fixture.h"

#include "direct/error_trap.h"
#include "glx/display/display_setup.h"

namespace qor::test {
namespace {

using ErrorTrap = ServerTest;

TEST_F(ErrorTrap, CanPassAnErrorOnAsOneOfGlx) {
    constexpr int kGlxBadDrawable = 2;
    connect();
    const GlxDisplayPrivate& record = *__glXCommonInit(display);
    {
        const XErrorTrap trap(record, glx::kSwapBuffers, kGlxBadDrawable);
        EXPECT_EQ(XGetAtomName(display, None), nullptr);
    }

    const std::vector<XErrorEvent> seen = errors.take(display);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].error_code, server().glxCodes().firstError + kGlxBadDrawable);
    EXPECT_EQ(seen[0].request_code, server().glxCodes().majorOpcode);
    EXPECT_EQ(seen[0].minor_code, glx::kSwapBuffers);
}

}  // namespace
}  // namespace qor::test
