// The application's handles, and the records behind them.
#pragma once

#include <GL/glx.h>

#include "context/client_context.h"
#include "glcore/fb_config.h"
#include "glx/contexts/context_list.h"

namespace qor {

inline GLXFBConfig handleOf(GlxFBConfig* config) { return reinterpret_cast<GLXFBConfig>(config); }

inline GlxFBConfig* configOf(GLXFBConfig handle) { return reinterpret_cast<GlxFBConfig*>(handle); }

inline GLXContext handleOf(GlxClientContext* context) {
    return reinterpret_cast<GLXContext>(context);
}

/// Null for a null handle, and for that of a context that has been freed.
inline GlxClientContext* contextOf(GLXContext handle) {
    for (GlxClientContext& context : AllContexts()) {
        if (handleOf(&context) == handle) return &context;
    }
    return nullptr;
}

}  // namespace qor
