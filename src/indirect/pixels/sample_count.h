#pragma once

#include "indirect/single_request.h"

namespace qor {

/// The server's GL_SAMPLES, or 0 when it gives no usable answer.
inline GLint askSampleCount(OglContext* gc) {
    const GLint samples = askInteger(gc, GL_SAMPLES);
    return samples > 0 ? samples : 0;
}

}  // namespace qor
