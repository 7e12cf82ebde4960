#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace qor::standin {

inline constexpr size_t kWordSize = 4;

constexpr size_t paddedToWord(size_t size) { return (size + 3) / kWordSize * kWordSize; }

/// Protocol bytes in this machine's byte order, built by chaining:
///
///     WireBytes().u32(GL_LIGHT0, GL_POSITION).f32(0, 0, 1, 0)
///
/// Reading or writing past the end throws std::out_of_range.
class WireBytes {
public:
    WireBytes() = default;
    explicit WireBytes(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

    /// Each appends any number of values, converted to its type. Negative integers wrap.
    WireBytes& u8(auto... values) { return add<uint8_t>(values...); }
    WireBytes& u16(auto... values) { return add<uint16_t>(values...); }
    WireBytes& u32(auto... values) { return add<uint32_t>(values...); }
    WireBytes& f32(auto... values) { return add<float>(values...); }
    WireBytes& f64(auto... values) { return add<double>(values...); }

    template <typename T>
    WireBytes& add(auto... values) {
        for (const T& value : std::initializer_list<T>{static_cast<T>(values)...}) {
            raw(&value, sizeof value);
        }
        return *this;
    }
    WireBytes& raw(const void* data, size_t size);
    WireBytes& append(const WireBytes& other) { return raw(other.data(), other.size()); }
    /// Appends the characters, without a terminator.
    WireBytes& text(std::string_view text) { return raw(text.data(), text.size()); }
    WireBytes& zeros(size_t count) { return resize(size() + count); }
    /// Appends zeros up to a multiple of four bytes.
    WireBytes& pad() { return resize(paddedToWord(size())); }
    /// Cuts off, or fills up with zeros.
    WireBytes& resize(size_t size);
    void dropFront(size_t count);

    template <typename T = uint32_t>
    T at(size_t offset) const {
        T value;
        std::memcpy(&value, span(offset, sizeof value).data(), sizeof value);
        return value;
    }

    template <typename T = uint32_t>
    WireBytes& set(size_t offset, auto value) {
        const auto converted = static_cast<T>(value);
        checkRange(offset, sizeof converted);
        std::memcpy(&bytes_[offset], &converted, sizeof converted);
        return *this;
    }

    std::span<const uint8_t> span(size_t offset, size_t count) const;
    WireBytes slice(size_t offset, size_t count) const { return WireBytes(span(offset, count)); }
    WireBytes from(size_t offset) const { return slice(offset, size() - offset); }

    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    bool operator==(const WireBytes&) const = default;

private:
    void checkRange(size_t offset, size_t count) const;

    std::vector<uint8_t> bytes_;
};

/// Prints the bytes in hexadecimal, four to a group.
std::ostream& operator<<(std::ostream& stream, const WireBytes& bytes);

}  // namespace qor::standin
