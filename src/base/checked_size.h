// Arithmetic for sizes that come from an application or a server.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace qor {

/// A byte or element count that sticks at "too large" instead of wrapping, so that a whole formula
/// needs one test at its end. A negative operand counts as too large.
class CheckedSize {
public:
    template <std::integral T>
    constexpr CheckedSize(T count)
        : count_(std::cmp_less(count, 0) ? kTooLarge : static_cast<std::size_t>(count)) {}

    friend constexpr CheckedSize operator+(CheckedSize a, CheckedSize b) {
        std::size_t sum = 0;
        return __builtin_add_overflow(a.count_, b.count_, &sum) ? kTooLarge : sum;
    }

    friend constexpr CheckedSize operator*(CheckedSize a, CheckedSize b) {
        std::size_t product = 0;
        return __builtin_mul_overflow(a.count_, b.count_, &product) ? kTooLarge : product;
    }

    constexpr CheckedSize roundedUp(std::size_t multiple) const {
        return *this + (multiple - count_ % multiple) % multiple;
    }

    constexpr bool atMost(std::size_t limit) const {
        return count_ != kTooLarge && count_ <= limit;
    }

    /// SIZE_MAX after an overflow, which no allocation satisfies.
    constexpr std::size_t value() const { return count_; }

private:
    static constexpr std::size_t kTooLarge = SIZE_MAX;

    std::size_t count_;
};

}  // namespace qor
