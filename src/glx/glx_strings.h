// The GLX strings of the client and of the server.
#pragma once

#include <string_view>

#include "base/heap.h"
#include "wire/request.h"

namespace qor {

inline constexpr char GLXClientVendorName[] = "Qor Works, Inc.";

/// One round trip for GLX_VENDOR, GLX_VERSION or GLX_EXTENSIONS. The string is terminated whatever
/// the server sent. Null after a failed or malformed reply.
HeapPtr<char[]> QueryServerString(Connection connection, int screen, int name);

/// The names that both lists hold, in the order of the shorter list, each followed by a blank.
HeapPtr<char[]> combine_strings(std::string_view first, std::string_view second);

/// A copy of the client's extension string.
HeapPtr<char[]> get_glx_client_extensions_string();

}  // namespace qor
