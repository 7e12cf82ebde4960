// Heap memory that may fail to arrive. All of it comes from malloc, so that it can be handed to
// Xlib, to a core module or to an application that will XFree it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace qor {

struct FreeDeleter {
    void operator()(const void* block) const { std::free(const_cast<void*>(block)); }
};

template <typename T>
using HeapPtr = std::unique_ptr<T, FreeDeleter>;

/// A value-initialised record, or null.
template <typename T>
HeapPtr<T> allocate() {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= alignof(std::max_align_t));
    void* block = std::malloc(sizeof(T));
    return HeapPtr<T>(block ? new (block) T() : nullptr);
}

/// A copy of `record`, or null.
template <typename T>
HeapPtr<T> allocateCopy(const T& record) {
    HeapPtr<T> copy = allocate<T>();
    if (copy) *copy = record;
    return copy;
}

/// `count` zero-filled elements, or null. A count of 0 is not a failure.
template <typename T>
HeapPtr<T[]> allocateArray(std::size_t count) {
    static_assert(std::is_trivial_v<T>);
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may well be a pointer
    return HeapPtr<T[]>(static_cast<T*>(std::calloc(count ? count : 1, sizeof(T))));
}

/// Uninitialised bytes, or null. A size of 0 is not a failure.
inline HeapPtr<std::byte[]> allocateBytes(std::size_t size) {
    return HeapPtr<std::byte[]>(static_cast<std::byte*>(std::malloc(size ? size : 1)));
}

}  // namespace qor
