#pragma once

#include <array>
#include <optional>

namespace qor {

/// The device that plays the graphics device of the stand-in server. Anyone may open it.
inline constexpr char kStandInDevicePath[] = "/dev/zero";

/// What it calls itself. No core module has this name, so the search ends at the generic one.
inline constexpr char kStandInDeviceIdentifier[] = "QORWstandin";

/// A device's own account of its kind. Check it before use: nothing says that it is terminated, or
/// fit to be part of a file name.
using DeviceIdentifier = std::array<char, 128>;

/// The identifier of the graphics device open on `descriptor`; empty for any other file.
std::optional<DeviceIdentifier> queryDeviceIdentifier(int descriptor);

}  // namespace qor
