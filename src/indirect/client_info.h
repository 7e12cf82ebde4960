// What the client tells the server about itself, and which GL extensions it serves.
#pragma once

#include <cstdint>
#include <string_view>

#include "wire/request.h"

namespace qor {

inline constexpr uint32_t kClientMajorVersion = 1;
inline constexpr uint32_t kClientMinorVersion = 3;

/// Sends the client's version and GL extensions, for a server of GLX 1.1 or later. Only the Qor
/// server hears of the extensions that it alone can serve here.
void __glXClientInfo(Connection connection, bool toQorServer);

/// Whether a server other than Qor's may offer the extension `name` to a program.
bool servedOnOtherServers(std::string_view name);

}  // namespace qor
