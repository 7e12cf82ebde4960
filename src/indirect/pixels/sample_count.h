#pragma once

#include "indirect/single_request.h"

namespace qor {

/// The server's GL_SAMPLES, or 0 when it gives no usable answer.
inline GLint askSampleCount(OglContext* gc) {
    constexpr SingleOpcode kGetIntegerv = single(117);
    GLint samples = 0;
    askValues(gc, kGetIntegerv, {GL_SAMPLES}, &samples, 1);
    return samples > 0 ? samples : 0;
}

}  // namespace qor
