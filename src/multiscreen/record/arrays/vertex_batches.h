// The fast road for arrays that form an interleaved format: their vertices are packed into a few
// long entries, each of which a screen draws with one glDrawArrays.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"
#include "multiscreen/record/command_stream.h"
#include "state/element_sequence.h"

namespace qor {

/// The arguments of a DrawArrays entry. The vertices follow them.
struct VertexBatch {
    uint16_t format;
    uint16_t textureUnit;
    GLenum mode;
    GLsizei count;
};

/// Whether a draw of `count` vertices can take this road now. A triangle list cannot be split,
/// because its replacement codes decide which vertices each triangle inherits.
bool fitsBatches(const CommandStream& stream, const ClientArrayState& arrays, GLenum mode,
                 std::size_t count);

/// Records a draw that fitsBatches(). Where a buffer ends it is split into batches which together
/// yield the same primitives.
void recordBatches(CommandStream& stream, const ClientArrayState& arrays, GLenum mode,
                   const ElementSequence& elements);

/// Leaves the screen's arrays as the application set them.
void xiExe_DrawArrays(OglContext* gc, const VertexBatch* batch);

}  // namespace qor
