// The four roads that a context's commands may take, for the tests that are run on each.
#pragma once

namespace qor::test {

struct Road {
    const char* name;
    /// Of the stand-in server, whose contexts are direct; 0 for none, and indirect contexts.
    int screens;
    const char* xinerama = nullptr;  ///< The value of QOR_OGL_XINERAMA, if it is set.
};

inline constexpr Road kRoads[] = {
    {.name = "indirect", .screens = 0},
    {.name = "direct", .screens = 1},
    {.name = "forwarding", .screens = 3, .xinerama = "singlethread"},
    {.name = "recording", .screens = 4},  // by default, as the windows are double-buffered
};

}  // namespace qor::test
