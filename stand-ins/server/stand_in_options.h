#pragma once

#include <optional>
#include <string>

namespace qor::standin {

inline constexpr char kQorVendor[] = "Qor Works, Inc.";
inline constexpr char kOtherVendor[] = "Another Vendor";

/// What kind of server the stand-in pretends to be.
struct StandInOptions {
    /// The GLX vendor. Only as kQorVendor does the stand-in answer Qor's vendor requests.
    std::string vendor = kQorVendor;

    /// Whether libpxa's grabs succeed, which makes contexts direct. Needs kQorVendor.
    bool directAccess = true;

    /// The number of physical screens, side by side. With one there is no PanoramiX extension.
    int screens = 1;
    bool panoramiXActive = true;

    bool hasGlx = true;
    int glxMajorVersion = 1;
    int glxMinorVersion = 3;

    /// The GLX_EXTENSIONS and GL_EXTENSIONS strings, in place of the real server's.
    std::optional<std::string> glxExtensions;
    std::optional<std::string> glExtensions;

    /// Whether GLX requests are kept for takeLog().
    bool keepLog = true;

    bool isQor() const { return vendor == kQorVendor; }
};

}  // namespace qor::standin
