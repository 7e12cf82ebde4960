#pragma once

namespace qor {

/// The floating-point exceptions that trap, as FE_* bits. The processor has two units, and a
/// program may have set them differently.
struct FloatTrapMask {
    int x87 = 0;
    int sse = 0;
};

/// Sets the calling thread's mask and returns the one before. An exception that was raised while
/// it didn't trap never traps afterwards.
FloatTrapMask fpsetmask(FloatTrapMask mask);

/// No floating-point exception traps in this thread until the end of the scope.
class [[nodiscard]] FloatTrapsOff {
public:
    FloatTrapsOff() : saved_(fpsetmask({})) {}
    ~FloatTrapsOff() { fpsetmask(saved_); }

    FloatTrapsOff(const FloatTrapsOff&) = delete;
    FloatTrapsOff& operator=(const FloatTrapsOff&) = delete;

private:
    FloatTrapMask saved_;
};

}  // namespace qor
