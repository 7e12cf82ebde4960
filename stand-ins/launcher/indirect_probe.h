#pragma once

namespace qor::launcher {

/// Whether the server has GLX but turns down indirect contexts, as most do unless told otherwise.
/// False if the display cannot be opened.
bool refusesIndirectContexts(const char* displayName);

}  // namespace qor::launcher
