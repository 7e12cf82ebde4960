#include "server/wire_bytes.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace qor::standin {

WireBytes& WireBytes::raw(const void* data, size_t size) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
    return *this;
}

WireBytes& WireBytes::resize(size_t size) {
    bytes_.resize(size);
    return *this;
}

void WireBytes::dropFront(size_t count) {
    checkRange(0, count);
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(count));
}

std::span<const uint8_t> WireBytes::span(size_t offset, size_t count) const {
    checkRange(offset, count);
    return std::span(bytes_).subspan(offset, count);
}

void WireBytes::checkRange(size_t offset, size_t count) const {
    if (offset > size() || count > size() - offset) throw std::out_of_range("too few bytes");
}

std::ostream& operator<<(std::ostream& stream, const WireBytes& bytes) {
    constexpr size_t kMostShown = 256;
    constexpr char kDigits[] = "0123456789abcdef";
    stream << bytes.size() << " bytes:";
    for (size_t i = 0; i < std::min(bytes.size(), kMostShown); ++i) {
        if (i % 4 == 0) stream << ' ';
        stream << kDigits[bytes.data()[i] / 16] << kDigits[bytes.data()[i] % 16];
    }
    return stream << (bytes.size() > kMostShown ? " ..." : "");
}

}  // namespace qor::standin
