#pragma once

// Local X displays, through their abstract sockets. Failures throw std::system_error.

#include <string>

#include "headless/file_descriptor.h"

namespace qor::standin {

struct Listener {
    FileDescriptor socket;
    std::string displayName;
};

/// Takes the first free display number, well above those that real servers use.
Listener listenOnFreeDisplay();

/// `displayName` is a colon and a number.
FileDescriptor connectToDisplay(const std::string& displayName);

}  // namespace qor::standin
