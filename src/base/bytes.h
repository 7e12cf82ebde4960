// Values at any alignment in a run of bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>

namespace qor {

using Bytes = std::span<const std::byte>;
using WritableBytes = std::span<std::byte>;

inline Bytes bytesAt(const void* data, std::size_t size) {
    return {static_cast<const std::byte*>(data), size};
}

inline WritableBytes writableBytesAt(void* data, std::size_t size) {
    return {static_cast<std::byte*>(data), size};
}

constexpr std::size_t roundUp(std::size_t size, std::size_t multiple) {
    return (size + multiple - 1) / multiple * multiple;
}

/// Stores `value` at `to` and returns the address behind it.
template <typename T>
std::byte* store(std::byte* to, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(to, &value, sizeof(T));
    return to + sizeof(T);
}

template <typename T>
T load(const void* from) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, from, sizeof(T));
    return value;
}

}  // namespace qor
