#pragma once

#include <cstddef>
#include <ostream>
#include <type_traits>

namespace qor::test {

/// An argument or result of any GL command: a number or a pointer. Numbers compare by value,
/// whatever their type.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> Value(T number)
        : number_(static_cast<double>(number)) {}

    template <typename T>
    Value(T* pointer) : pointer_(reinterpret_cast<const void*>(pointer)) {
        // NOLINTNEXTLINE(bugprone-sizeof-expression): T may well be a pointer
        if constexpr (std::is_object_v<T>) elementSize_ = sizeof(T);
        isInput_ = std::is_const_v<T>;
    }

    template <typename T>
    T as() const {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(const_cast<void*>(pointer_));
        } else {
            return static_cast<T>(number_);
        }
    }

    /// False for a null pointer too.
    bool isPointer() const { return pointer_ != nullptr; }
    /// Whether it points to const.
    bool isInput() const { return isInput_; }
    /// The size of what it points to; 0 for void.
    size_t elementSize() const { return elementSize_; }

    bool operator==(const Value& other) const {
        return number_ == other.number_ && pointer_ == other.pointer_;
    }

    friend std::ostream& operator<<(std::ostream& stream, const Value& value) {
        return value.isPointer() ? stream << value.pointer_ : stream << value.number_;
    }

private:
    double number_ = 0;
    const void* pointer_ = nullptr;
    size_t elementSize_ = 0;
    bool isInput_ = false;
};

}  // namespace qor::test
