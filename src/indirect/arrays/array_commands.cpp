/*
 * Fills the vertex array slots of the two dispatch tables for indirect contexts. The pointer
 * commands are instances of one template, which records the array and then the buffer bound at
 * that moment; the draw commands later read that state to decide where each array's data comes
 * from.
 */
#include "indirect/arrays/array_commands.h"

#include "indirect/arrays/draw_arrays.h"
#include "indirect/arrays/draw_elements.h"

namespace qor {
namespace {

void cglxiInterleavedArrays(OglContext* gc, GLenum format, GLsizei stride, const void* pointer) {
    // One query serves the whole call. It is a round trip on a Qor server and gives 0 on any
    // other.
    const GLuint buffer = boundBuffer(gc, GL_ARRAY_BUFFER_BINDING);
    glxcommonInterleavedArrays(gc, format, stride, pointer, buffer);
}

/// The server is not asked how many units it has, so all that the client keeps are accepted.
void cglxiClientActiveTexture(OglContext* gc, GLenum texture) {
    // The subtraction is unsigned, so a value below GL_TEXTURE0 wraps round and the one comparison
    // catches it too: GL_TEXTURE0 - 1 gives 0xFFFFFFFF, while GL_TEXTURE2 gives 2.
    const GLenum unit = texture - GL_TEXTURE0;
    if (unit < kMaxTextureUnits) {
        arraysOf(gc).clientActiveTexture = unit;
    } else {
        recordError(gc, GL_INVALID_ENUM);
    }
}

}  // namespace

void installArrayCommands(ProcTable& table) {
    table.VertexPointer = cglxiPointer<ArrayId::Vertex>;
    table.NormalPointer = cglxiPointer<ArrayId::Normal>;
    table.ColorPointer = cglxiPointer<ArrayId::Color>;
    table.IndexPointer = cglxiPointer<ArrayId::Index>;
    table.TexCoordPointer = cglxiPointer<ArrayId::TexCoord>;
    table.EdgeFlagPointer = cglxiPointer<ArrayId::EdgeFlag>;
    table.ReplacementCodePointerQOR = cglxiPointer<ArrayId::ReplacementCode>;
    table.InterleavedArrays = cglxiInterleavedArrays;
    table.ClientActiveTexture = cglxiClientActiveTexture;
    table.EnableClientState = asSlot<glxcommonEnableClientState>;
    table.DisableClientState = asSlot<glxcommonDisableClientState>;

    table.DrawArrays = cglxiDrawArrays;
    table.MultiDrawArraysEXT = cglxiMultiDrawArraysEXT;
    table.DrawElements = cglxiDrawElements;
    table.DrawRangeElements = cglxiDrawRangeElements;
    table.DrawMeshArraysQOR = cglxiDrawMeshArraysQOR;
}

void installArrayCommands(PrimTable& table) { table.ArrayElement = cglxiArrayElement; }

}  // namespace qor
