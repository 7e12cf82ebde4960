#include "system/float_traps.h"

#include <xmmintrin.h>

#include <cfenv>

namespace qor {
namespace {

// The SSE control register has a bit for each exception that does not trap, in the FE_* order.
constexpr int kSseMaskShift = 7;

int sseTraps() {
    return static_cast<int>((~_MM_GET_EXCEPTION_MASK() & _MM_MASK_MASK) >> kSseMaskShift);
}

void setSseTraps(int traps) {
    _MM_SET_EXCEPTION_MASK(~(static_cast<unsigned>(traps) << kSseMaskShift) & _MM_MASK_MASK);
}

}  // namespace

FloatTrapMask fpsetmask(FloatTrapMask mask) {
    const FloatTrapMask previous{.x87 = fegetexcept(), .sse = sseTraps()};
    fedisableexcept(FE_ALL_EXCEPT);
    // The x87 unit would trap on a flag left standing, at its next instruction.
    std::feclearexcept(mask.x87);
    feenableexcept(mask.x87);
    setSseTraps(mask.sse);
    return previous;
}

}  // namespace qor
