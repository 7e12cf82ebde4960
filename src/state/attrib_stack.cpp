/*
 * Saves and restores the client's pixel-store and vertex-array groups in stack levels that are
 * allocated on first use and kept for reuse. A level's mask ties a pop to its push: it tells which
 * of the saved groups are meaningful. Copying a state builds the new stack through the same push,
 * and the levels are freed only in __glXFreeAttributeState().
 */
#include "state/attrib_stack.h"

#include <cstdlib>

#include "base/heap.h"

namespace qor {

struct ClientAttribEntry {
    GLbitfield mask;
    PixelStoreMode savedPackModes;
    PixelStoreMode savedUnpackModes;
    ClientArrayState savedArrayState;
};

GLenum glxcommonPushClientAttrib(ClientState& state, GLbitfield mask) {
    ClientAttribStack& stack = state.clientAttribStack;
    if (stack.depth == ClientAttribStack::kMaxDepth) return GL_STACK_OVERFLOW;

    ClientAttribEntry*& level = stack.levels[stack.depth];
    if (!level) level = allocate<ClientAttribEntry>().release();
    if (!level) return GL_OUT_OF_MEMORY;
    // Counted only now, so that a failed allocation leaves the depth as it was.
    ++stack.depth;

    level->mask = mask;
    if (mask & GL_CLIENT_PIXEL_STORE_BIT) {
        level->savedPackModes = state.packStore;
        level->savedUnpackModes = state.unpackStore;
    }
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) level->savedArrayState = state.clientArrays;
    return GL_NO_ERROR;
}

std::optional<GLbitfield> glxcommonPopClientAttrib(ClientState& state) {
    ClientAttribStack& stack = state.clientAttribStack;
    if (stack.depth == 0) return std::nullopt;

    const ClientAttribEntry& level = *stack.levels[--stack.depth];
    if (level.mask & GL_CLIENT_PIXEL_STORE_BIT) {
        state.packStore = level.savedPackModes;
        state.unpackStore = level.savedUnpackModes;
    }
    if (level.mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
        ClientArrayState& arrays = state.clientArrays;
        const GLenum replacedFormat = arrays.interleavedFormat;
        arrays = level.savedArrayState;
        // The saved copy brought its own old flag along, so it is set anew, against the format
        // just replaced.
        arrays.layoutChanged = arrays.interleavedFormat != replacedFormat;
    }
    return level.mask;
}

GLenum copyClientState(const ClientState& from, ClientState& to) {
    to.packStore = from.packStore;
    to.unpackStore = from.unpackStore;
    to.clientArrays = from.clientArrays;

    ClientAttribStack& stack = to.clientAttribStack;
    for (stack.depth = 0; stack.depth < from.clientAttribStack.depth;) {
        // With an empty mask the push only provides the level and advances `depth`, which also
        // steps the loop. After a failure `depth` counts just the levels already copied.
        const GLenum error = glxcommonPushClientAttrib(to, /*mask=*/0);
        if (error != GL_NO_ERROR) return error;
        *stack.levels[stack.depth - 1] = *from.clientAttribStack.levels[stack.depth - 1];
    }
    return GL_NO_ERROR;
}

void __glXFreeAttributeState(ClientState& state) {
    // Goes beyond `depth`, because popped levels keep their memory.
    for (ClientAttribEntry* level : state.clientAttribStack.levels) std::free(level);
    state.clientAttribStack = {};
}

}  // namespace qor
