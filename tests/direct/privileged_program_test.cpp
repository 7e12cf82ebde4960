// A set-uid or set-gid program loads no code that its caller's environment names.

#include "tracing/tracing_fixture.h"

#include "support/standard_error.h"

/// What the C library answers in such a program, which only root could build.
extern "C" [[gnu::visibility("default")]] char* secure_getenv(const char*) noexcept {
    return nullptr;
}

namespace qor::test {
namespace {

using PrivilegedProgram = TracingTest;

TEST_F(PrivilegedProgram, IgnoresTheChosenCoreModuleAndInterposer) {
    const ScopedEnv interposer("QOR_OGL_DRAVEL3D_LIB", QOR_INTERPOSER_DOUBLE);
    const ScopedEnv enabled("QOR_OGL_DRAVEL3D_EBL", "");

    EXPECT_THAT(
        stderrOf([&] { start(); }),
        testing::StartsWith("dlopen /opt/QORWdr3d/lib/sparcv9/libDR3D_interposer.so failed! ("));
    EXPECT_TRUE(glXIsDirect(display, gl->context));
    EXPECT_EQ(tracing::population(), tracing::Population{});
}

}  // namespace
}  // namespace qor::test
