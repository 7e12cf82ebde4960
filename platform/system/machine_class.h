#pragma once

namespace qor {

/// The sysinfo command for the machine class, such as "x86_64".
inline constexpr int SI_MACHINE = 5;

/// Copies the text that `command` asks for into `buffer`, cut to `size` bytes and terminated.
/// Returns the size that the whole text needs, terminator included, or -1 with errno set.
/// It has nothing to do with the Linux system call of the same name.
long sysinfo(int command, char* buffer, long size);

}  // namespace qor
