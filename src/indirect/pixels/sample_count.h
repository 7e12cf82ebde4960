#pragma once

#include "indirect/queries/object_sizes.h"
#include "indirect/queries/primitive_probe.h"

namespace qor {

/// The server's GL_SAMPLES, or 0 when it gives no usable answer. Inside a primitive its answer
/// could be anything.
inline GLint askSampleCount(OglContext* gc) {
    if (serverIsInsidePrimitive(gc)) return 0;
    return askSize(gc, single(kGetIntegerv), {GL_SAMPLES});
}

}  // namespace qor
