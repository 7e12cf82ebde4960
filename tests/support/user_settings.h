#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

/// Tests never touch the user's display, and the user's settings never reach the library.
inline void clearUserSettings() {
    std::vector<std::string> names{"DISPLAY"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable = *entry;
        if (variable.starts_with("QOR_OGL_"))
            names.emplace_back(variable.substr(0, variable.find('=')));
    }
    for (const std::string& name : names) unsetenv(name.c_str());
}

}  // namespace qor::test
