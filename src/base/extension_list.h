// Extension strings: names separated by blanks.
#pragma once

#include <algorithm>
#include <string_view>

namespace qor {

/// Takes the first name, which may be empty, and the blank behind it off `list`.
constexpr std::string_view takeName(std::string_view& list) {
    const std::string_view name(list.data(), std::min(list.find(' '), list.size()));
    list.remove_prefix(std::min(name.size() + 1, list.size()));
    return name;
}

/// Whether `name` occurs in `list` as a whole word.
constexpr bool checkExtension(std::string_view name, std::string_view list) {
    while (!list.empty()) {
        if (takeName(list) == name) return true;
    }
    return false;
}

}  // namespace qor
