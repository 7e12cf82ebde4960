#pragma once

#include "indirect/queries/primitive_probe.h"
#include "indirect/single_request.h"

namespace qor {

/// The server's GL_SAMPLES, or 0 when it gives no usable answer. Inside a primitive its answer
/// could be anything.
inline GLint askSampleCount(OglContext* gc) {
    if (serverIsInsidePrimitive(gc)) return 0;
    const GLint samples = askInteger(gc, GL_SAMPLES);
    return samples > 0 ? samples : 0;
}

}  // namespace qor
