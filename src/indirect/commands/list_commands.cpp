// The calls of display lists, and the other commands that carry a plain list of the caller's.

#include <span>

#include "indirect/commands/commands.h"
#include "indirect/data_sizes.h"
#include "indirect/render_command.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

/// A called list may end the primitive or begin one, and its name may come from glListBase or from
/// a context that shares the lists. So from here on the server judges what may follow, until the
/// client's own next glEnd or glBegin of a mode that every server takes (see `BeginEndState`).
void loseTrackOfPrimitive(OglContext* gc) {
    BeginEndState& state = recordOf(gc).beginEnd;
    state.inside = false;
    if (state.listMode != GL_COMPILE) state.lostTrack = true;
}

template <RenderOpcode Opcode>
void cglxiCallList(OglContext* gc, GLuint list) {
    loseTrackOfPrimitive(gc);
    sendCommand(gc, Opcode, list);
}

template <RenderOpcode Opcode>
void cglxiCallLists(OglContext* gc, GLsizei n, GLenum type, const void* lists) {
    if (n < 0 || pvglCallLists_size(1, type) == 0) {
        recordError(gc, n < 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    loseTrackOfPrimitive(gc);
    sendVariableCommand(gc, Opcode, commandFields(n, type),
                        CommandData::at(lists, pvglCallLists_size(n, type)));
}

template <RenderOpcode Opcode, typename T>
void cglxiPixelMap(OglContext* gc, GLenum map, GLsizei mapsize, const T* values) {
    if (mapsize < 0) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    sendVariableCommand(gc, Opcode, commandFields(map, mapsize),
                        CommandData::at(values, mapsize * sizeof(T)));
}

template <RenderOpcode Opcode>
void cglxiPrioritizeTextures(OglContext* gc, GLsizei n, const GLuint* textures,
                             const GLfloat* priorities) {
    if (n < 0 || (n > 0 && (!textures || !priorities))) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    const auto copyBoth = [&](std::byte* to) {
        storeField(storeField(to, std::span(textures, n)), std::span(priorities, n));
    };
    sendVariableCommand(gc, Opcode, commandFields(n),
                        CommandData::writtenBy(n * (sizeof(GLuint) + sizeof(GLfloat)), copyBoth));
}

}  // namespace

void installListCommands(ProcTable& table) {
    table.PixelMapfv = cglxiPixelMap<168>;
    table.PixelMapuiv = cglxiPixelMap<169>;
    table.PixelMapusv = cglxiPixelMap<170>;
    table.PrioritizeTextures = cglxiPrioritizeTextures<4118>;
}

void installListCommands(PrimTable& table) {
    table.CallList = cglxiCallList<1>;
    table.CallLists = cglxiCallLists<2>;
}

}  // namespace qor
