// What a multi-screen context keeps for recording.
#pragma once

#include <GL/gl.h>

#include <bitset>
#include <cstdint>

#include "multiscreen/record/arrays/array_mirror.h"
#include "multiscreen/record/command_stream.h"
#include "multiscreen/record/name_registry.h"

namespace qor {

/// Apart from the stream, only the application thread that has the context current touches it.
struct RecorderState {
    RecorderState() = default;
    RecorderState(const RecorderState&) = delete;
    RecorderState& operator=(const RecorderState&) = delete;
    ~RecorderState() { forgetNames(); }

    void forgetNames() {
        clearRegistry(listNameRegistry);
        clearRegistry(textureNameRegistry);
    }

    CommandStream stream;
    thread_t swapThreadId = 0;

    /// The application may be drawing where it can be seen, so glFlush must set the workers going.
    /// Never cleared: glPopAttrib or a called list can bring the front buffer back unnoticed.
    bool flushOnFlush = false;

    /// Names that are certain to be in use; see name_recorders.h.
    XiIdRange* listNameRegistry = nullptr;
    XiIdRange* textureNameRegistry = nullptr;

    /// A texture that other contexts can see has been bound; see texture_recorders.h.
    bool directTexture = false;
    /// Counts on past either end of `pushedDirectly`, as the application may.
    uint32_t attribStackDepth = 0;
    std::bitset<32> pushedDirectly;

    ArrayMirror arrayMirror;

    /// The primary's GL_VENDOR, GL_RENDERER, GL_VERSION and GL_EXTENSIONS. Not owned.
    const GLubyte* glStringCache[4] = {};
};

}  // namespace qor
