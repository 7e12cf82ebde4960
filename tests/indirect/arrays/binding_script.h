#pragma once

#include "support/wire_fixture.h"

namespace qor::test {

inline constexpr int kGetIntegerv = 117;

/// A reply that holds one integer.
inline Action replyValue(uint32_t value) { return Action::reply(WireBytes().u32(0, 1, value)); }

/// Makes the server claim that these buffer objects are bound.
inline void bindBuffers(StandInServer& server, GLuint arrayBuffer, GLuint elementBuffer = 0) {
    server.onGlx(kGetIntegerv, [=](const WireRequest& request) {
        const bool asksForArrays = request.at(8) == GL_ARRAY_BUFFER_BINDING;
        return replyValue(asksForArrays ? arrayBuffer : elementBuffer);
    });
}

}  // namespace qor::test
