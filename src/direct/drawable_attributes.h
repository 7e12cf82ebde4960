// Asking the server about a drawable.
#pragma once

#include <optional>

#include "context/display_record.h"
#include "glcore/drawable.h"

namespace qor {

/// The attribute behind GlxDrawableAttributes::vendorFlag.
inline constexpr int kVendorFlagAttribute = 0x8170;

/// One round trip. What the server leaves out is 0. Empty after an X error, or when there is no
/// memory for the pixel format. The caller has sent the commands that should come first.
std::optional<GlxDrawableAttributes> cglxGetDrawableAttributes(const GlxDisplayPrivate& display,
                                                               XID drawable);

/// The same in a heap record, or null, as one of the library's own questions: an X error stays with
/// the library (wire/own_questions.h). The caller holds no lock of the display's.
GlxDrawableAttributes* cglxdFindPbuffer(const GlxDisplayPrivate& display, XID drawable);
void cglxdFreePbuffer(GlxDrawableAttributes* attributes);

}  // namespace qor
