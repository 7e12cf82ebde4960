#include "system/device_identifier.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>

namespace qor {
namespace {

// The device number of kStandInDevicePath, which Linux fixes.
constexpr unsigned kStandInMajor = 1;
constexpr unsigned kStandInMinor = 5;

}  // namespace

// A workstation's devices answer ioctl 0x5600. To a Linux terminal that number is VT_OPENQRY, so
// the device is recognised without being asked anything.
std::optional<DeviceIdentifier> queryDeviceIdentifier(int descriptor) {
    struct stat file {};
    if (fstat(descriptor, &file) != 0 || !S_ISCHR(file.st_mode) ||
        file.st_rdev != makedev(kStandInMajor, kStandInMinor)) {
        return std::nullopt;
    }
    DeviceIdentifier identifier{};
    std::memcpy(identifier.data(), kStandInDeviceIdentifier, sizeof kStandInDeviceIdentifier);
    return identifier;
}

}  // namespace qor
