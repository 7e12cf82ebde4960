// The library's tables of the GL extensions that it names to servers and of the GLX extensions that
// it names to programs, as a program may read them: each extension with the entry points through
// which a program uses it.
#pragma once

#include <GL/glx.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

enum class Reach { Everywhere, QorOpcodes, Unexported };

struct ClientExtension {
    Reach reach;
    std::string_view names;
    std::string_view entryPoints;
};

inline constexpr ClientExtension kClientExtensions[] = {
#define CLIENT_EXTENSION(reach, names, entryPoints) {Reach::reach, names, entryPoints},
#include "client_extensions.def"
#undef CLIENT_EXTENSION
};

enum class GlxReach { Exported, Unexported };

struct GlxExtension {
    GlxReach reach;
    std::string_view name;
    std::string_view entryPoints;
};

inline constexpr GlxExtension kGlxExtensions[] = {
#define GLX_EXTENSION(reach, name, entryPoints) {GlxReach::reach, name, entryPoints},
#include "glx_extensions.def"
#undef GLX_EXTENSION
};

/// The names in a list that blanks separate.
inline std::vector<std::string_view> namesIn(std::string_view list) {
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(' '), list.size());
        if (end > 0) names.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

/// The entry in which `name` occurs, or null.
inline const ClientExtension* clientExtensionNamed(std::string_view name) {
    for (const ClientExtension& extension : kClientExtensions) {
        for (const std::string_view its : namesIn(extension.names)) {
            if (its == name) return &extension;
        }
    }
    return nullptr;
}

/// Whether glXGetProcAddress finds `name`.
inline bool isExported(std::string_view name) {
    const std::string terminated(name);
    return glXGetProcAddress(reinterpret_cast<const GLubyte*>(terminated.c_str())) != nullptr;
}

/// What a program would miss, or could not know, of the GL extensions in `list`: the entry points
/// that glXGetProcAddress doesn't find, an extension that has only the Qor server's encoding, and
/// any name that is not in the table.
inline std::vector<std::string> unservedIn(std::string_view list) {
    std::vector<std::string> unserved;
    for (const std::string_view name : namesIn(list)) {
        const ClientExtension* extension = clientExtensionNamed(name);
        if (!extension || extension->reach == Reach::QorOpcodes) unserved.emplace_back(name);
        if (!extension) continue;
        for (const std::string_view entryPoint : namesIn(extension->entryPoints)) {
            if (!isExported(entryPoint)) unserved.emplace_back(entryPoint);
        }
    }
    return unserved;
}

/// The GLX extensions in `list` of which a program would miss an entry point, or could not know
/// them, each with what it misses.
inline std::vector<std::string> glxUnservedIn(std::string_view list) {
    std::vector<std::string> unserved;
    for (const std::string_view name : namesIn(list)) {
        const auto* extension = std::ranges::find(kGlxExtensions, name, &GlxExtension::name);
        if (extension == std::end(kGlxExtensions)) {
            unserved.push_back(std::string(name) + " (entry points unknown)");
            continue;
        }
        for (const std::string_view entryPoint : namesIn(extension->entryPoints)) {
            if (!isExported(entryPoint)) {
                unserved.push_back(std::string(name) + " without " + std::string(entryPoint));
            }
        }
    }
    return unserved;
}

}  // namespace qor::test
