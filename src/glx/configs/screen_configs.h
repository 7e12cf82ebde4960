// A display's screen records, and the configurations that the server reports for them.
#pragma once

#include "context/display_record.h"

namespace qor {

/// Gives a new display record its `screens`. A screen without configurations is no failure; a
/// failed or malformed reply is, and leaves nothing allocated.
[[nodiscard]] bool AllocAndFetchScreenConfigs(GlxDisplayPrivate& display);

/// Frees `screens` and all that they own, and has the core module destroy those that it set up.
void freeScreenRecords(GlxDisplayPrivate& display);

}  // namespace qor
