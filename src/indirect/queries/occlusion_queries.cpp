/*
 * Installs the occlusion query commands. Names and parameters go as single requests through the
 * shared forms, while beginning and ending a query travel as render commands and also set and
 * clear the context's inBeginEnd.
 */
#include "indirect/queries/forms.h"
#include "indirect/queries/queries.h"
#include "indirect/render_command.h"

namespace qor {
namespace {

template <RenderOpcode Opcode>
void cglxiBeginQuery(OglContext* gc, GLenum target, GLuint id) {
    gc->inBeginEnd = true;
    sendCommand(gc, Opcode, target, id);
}

template <RenderOpcode Opcode>
void cglxiEndQuery(OglContext* gc, GLenum target) {
    gc->inBeginEnd = false;
    sendCommand(gc, Opcode, target);
}

}  // namespace

void installOcclusionQueries(ProcTable& table) {
    table.DeleteQueries = deleting<161>;
    table.GenQueries = generating<162>;
    table.IsQuery = withResult<163>;
    // With no count function named, oneValue gives each of these three room for one value.
    table.GetQueryiv = getParameter<164>;
    table.GetQueryObjectiv = getParameter<165>;
    table.GetQueryObjectuiv = getParameter<166>;
    table.BeginQuery = cglxiBeginQuery<231>;
    table.EndQuery = cglxiEndQuery<232>;
}

}  // namespace qor
