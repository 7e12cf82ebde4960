// Commands that carry a plain list of the caller's.

#include <span>

#include "indirect/data_sizes.h"
#include "indirect/pixels/pixel_encoders.h"
#include "indirect/unsized_call.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

constexpr RenderOpcode kCallLists = 2;
constexpr RenderOpcode kPixelMapfv = 168;
constexpr RenderOpcode kPixelMapuiv = 169;
constexpr RenderOpcode kPixelMapusv = 170;
constexpr RenderOpcode kPrioritizeTextures = 4118;

// The return after each test hangs on refuseUnsizedCall(): when it answers false, the command is
// still sent.
void cglxiCallLists(OglContext* gc, GLsizei n, GLenum type, const void* lists) {
    if (n < 0 && refuseUnsizedCall(gc, GL_INVALID_VALUE)) return;
    // The size of a single name tests the type alone. The size of the whole list could not, since
    // an empty list has no bytes under a valid type either.
    if (pvglCallLists_size(1, type) == 0 && refuseUnsizedCall(gc, GL_INVALID_ENUM)) return;
    sendVariableCommand(gc, kCallLists, commandFields(n, type),
                        CommandData::at(lists, pvglCallLists_size(n, type)));
}

// Only the opcode is given at installation. T is deduced from the slot's signature, so three
// GLushort values make 6 bytes of data.
template <RenderOpcode Opcode, typename T>
void cglxiPixelMap(OglContext* gc, GLenum map, GLsizei mapsize, const T* values) {
    // The product with sizeof(T) below is unsigned, so a negative count would wrap to a huge size.
    if (mapsize < 0) {
        recordError(*gc->clientState, GL_INVALID_VALUE);
        return;
    }
    sendVariableCommand(gc, Opcode, commandFields(map, mapsize),
                        CommandData::at(values, mapsize * sizeof(T)));
}

void cglxiPrioritizeTextures(OglContext* gc, GLsizei n, const GLuint* textures,
                             const GLfloat* priorities) {
    // Null arrays are an error only when there is something to read; with n at 0 they pass.
    if (n < 0 || (n > 0 && (!textures || !priorities))) {
        recordError(*gc->clientState, GL_INVALID_VALUE);
        return;
    }
    // The inner storeField() returns where it stopped, which puts the priorities right behind the
    // names. For n = 3 the names fill bytes 0 to 11 and the priorities 12 to 23, the 24 bytes
    // announced below.
    const auto copyBoth = [&](std::byte* to) {
        storeField(storeField(to, std::span(textures, n)), std::span(priorities, n));
    };
    sendVariableCommand(gc, kPrioritizeTextures, commandFields(n),
                        CommandData::writtenBy(n * (sizeof(GLuint) + sizeof(GLfloat)), copyBoth));
}

}  // namespace

void installListCommands(ProcTable& table) {
    table.PixelMapfv = cglxiPixelMap<kPixelMapfv>;
    table.PixelMapuiv = cglxiPixelMap<kPixelMapuiv>;
    table.PixelMapusv = cglxiPixelMap<kPixelMapusv>;
    table.PrioritizeTextures = cglxiPrioritizeTextures;
}

void installListCommands(PrimTable& table) { table.CallLists = cglxiCallLists; }

}  // namespace qor
