#pragma once

#include <array>
#include <cstddef>

namespace qor {

inline constexpr std::size_t kMatrixOrder = 4;
inline constexpr std::size_t kMatrixSize = kMatrixOrder * kMatrixOrder;

/// The protocol has no transposed matrices, in either direction.
template <typename T>
std::array<T, kMatrixSize> transposed(const T* matrix) {
    std::array<T, kMatrixSize> result;
    for (std::size_t i = 0; i < kMatrixOrder; ++i) {
        for (std::size_t j = 0; j < kMatrixOrder; ++j) {
            result[kMatrixOrder * i + j] = matrix[kMatrixOrder * j + i];
        }
    }
    return result;
}

}  // namespace qor
