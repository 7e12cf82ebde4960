/*
 * Answers the machine-class query with the machine field of uname, and refuses other commands.
 */
#include "system/machine_class.h"

#include <sys/utsname.h>

#include <cerrno>
#include <cstdio>

namespace qor {

long sysinfo(int command, char* buffer, long size) {
    if (command != SI_MACHINE || size < 0) {
        errno = EINVAL;
        return -1;
    }
    utsname names{};
    if (uname(&names) != 0) return -1;
    // snprintf returns the uncut length, so "x86_64" gives 6 + 1 = 7 even when `size` is 0.
    return std::snprintf(buffer, static_cast<size_t>(size), "%s", names.machine) + 1L;
}

}  // namespace qor
