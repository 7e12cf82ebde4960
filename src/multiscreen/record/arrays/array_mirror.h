// What the recorder knows of the vertex arrays, so that it can draw from them while the workers are
// busy. Each part is fetched from the primary when it is first needed, and is from then on either
// kept up to date or forgotten, so it is never wrong.
#pragma once

#include <GL/gl.h>

#include <optional>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"

namespace qor {

/// A rendering context with the arrays and the limits of a screen, to which the rules of
/// state/context_arrays.h can be applied in that screen's place.
class MirrorContext : public OglContext {
public:
    explicit MirrorContext(const OglContext& screen)
        : OglContext(screen), state_{.clientArrays = screen.clientState->clientArrays} {
        clientState = &state_;
    }
    MirrorContext(const MirrorContext&) = delete;
    MirrorContext& operator=(const MirrorContext&) = delete;

private:
    ClientState state_;
};

struct ArrayMirror {
    void forget() {
        recorderArrays.reset();
        arrayBuffer.reset();
        elementBuffer.reset();
    }

    std::optional<MirrorContext> recorderArrays;

    // The buffer objects that are bound.
    std::optional<GLuint> arrayBuffer;
    std::optional<GLuint> elementBuffer;
};

}  // namespace qor
