// What the client tells the server about itself.
#pragma once

#include <cstdint>

#include "wire/request.h"

namespace qor {

inline constexpr uint32_t kClientMajorVersion = 1;
inline constexpr uint32_t kClientMinorVersion = 3;

/// Sends the client's version and GL extensions, for a server of GLX 1.1 or later.
void __glXClientInfo(Connection connection);

}  // namespace qor
