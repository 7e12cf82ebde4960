#pragma once

#include <algorithm>
#include <string_view>

namespace qor {

/// Whether `name` is one of the blank-separated words of `extensions`.
constexpr bool checkExtension(std::string_view name, std::string_view extensions) {
    while (!extensions.empty()) {
        const std::size_t length = std::min(extensions.find(' '), extensions.size());
        if (std::string_view(extensions.data(), length) == name) return true;
        extensions.remove_prefix(std::min(length + 1, extensions.size()));
    }
    return false;
}

}  // namespace qor
