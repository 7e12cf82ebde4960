// Contexts that the server renders for.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Makes a new record an indirect context: gives it the encoders, their rendering record and the
/// indirect make-current. Fails only for lack of memory.
[[nodiscard]] bool GLXIndirect_init(GlxClientContext& context);

}  // namespace qor
