/*
 * Checks the machine name from sysinfo, the guard that turns floating-point traps off, and the
 * identifier query on open descriptors. The trap tests change the masks of the running thread, so
 * they clear the traps again at their end and later tests in the process start without them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <cfenv>
#include <csignal>

#include "system/device_identifier.h"
#include "system/float_traps.h"
#include "system/machine_class.h"

namespace qor {
namespace {

TEST(MachineClass, ReportsTheWholeSizeEvenWhenTheTextIsCut) {
    char text[] = "############";
    // The result counts the terminator, so it is 7 even though a buffer of 4 holds only three
    // letters and their terminator.
    EXPECT_EQ(sysinfo(SI_MACHINE, text, 4), long{sizeof "x86_64"});
    EXPECT_STREQ(text, "x86");
    EXPECT_EQ(text[4], '#');
    EXPECT_EQ(sysinfo(SI_MACHINE, text, sizeof text), long{sizeof "x86_64"});
    EXPECT_STREQ(text, "x86_64");
    EXPECT_EQ(sysinfo(SI_MACHINE + 1, text, sizeof text), -1);
}

/// `double` is computed by the SSE unit, `long double` by the x87 unit.
template <typename Float>
void divideOneBy(Float divisor) {
    // Volatile keeps the compiler from folding or dropping the division, which has to happen at
    // run time to trap.
    const volatile Float opaque = divisor;
    [[maybe_unused]] const volatile Float quotient = 1 / opaque;
}

template <typename Float>
void expectTrapsOffOnlyInScope() {
    feenableexcept(FE_DIVBYZERO);
    {
        const FloatTrapsOff trapsOff;
        divideOneBy<Float>(0);
    }
    divideOneBy<Float>(2);  // Nothing is left pending.
    // The statement runs in a child process, so the signal ends only the child.
    EXPECT_EXIT(
        {
            std::signal(SIGFPE, SIG_DFL);  // A sanitizer would catch it.
            divideOneBy<Float>(0);
        },
        testing::KilledBySignal(SIGFPE), "");
    fedisableexcept(FE_DIVBYZERO);
}

TEST(FloatTrapsDeathTest, AreOffOnlyInTheGuardsScope) {
    expectTrapsOffOnlyInScope<double>();
    expectTrapsOffOnlyInScope<long double>();
}

TEST(FloatTraps, AreRestoredForEachUnitSeparately) {
    // A set mask bit keeps an exception from trapping, so clearing this one lets overflow alone
    // trap, and only in the SSE unit.
    constexpr unsigned kOnlyOverflowTraps = _MM_MASK_MASK & ~_MM_MASK_OVERFLOW;
    _MM_SET_EXCEPTION_MASK(kOnlyOverflowTraps);
    { const FloatTrapsOff trapsOff; }
    EXPECT_EQ(_MM_GET_EXCEPTION_MASK(), kOnlyOverflowTraps);
    // This reads the x87 unit, which must not have picked up the SSE unit's mask.
    EXPECT_EQ(fegetexcept(), 0);
    fpsetmask({});
}

std::optional<DeviceIdentifier> identify(const char* path) {
    const int descriptor = open(path, O_RDONLY);
    EXPECT_GE(descriptor, 0) << path;
    const auto identifier = queryDeviceIdentifier(descriptor);
    close(descriptor);
    return identifier;
}

TEST(DeviceIdentifier, IsGivenByTheStandInDeviceAlone) {
    EXPECT_STREQ(identify(kStandInDevicePath).value_or(DeviceIdentifier{}).data(),
                 kStandInDeviceIdentifier);
    for (const char* path : {"/dev/null", "/proc/self/exe", "/"}) {
        EXPECT_FALSE(identify(path)) << path;
    }
    EXPECT_FALSE(queryDeviceIdentifier(-1));
}

}  // namespace
}  // namespace qor
