/*
 * Brackets work on the shared lists with barrier entries and keeps the recorder's list state and
 * name registry in step with it.
 */
#include "multiscreen/record/list_recorders.h"

#include "multiscreen/record/recorders.h"
#include "multiscreen/render_mode_switch.h"

namespace qor {

void xiPut_NewList(OglContext* gc, GLuint list, GLenum mode) {
    // A called list may have left a primitive open, so the recorder cannot tell by itself.
    streamOf(gc).sync();
    const bool opened = openList(headOf(gc), list, mode);
    xiPut<Opcode::Barrier>(gc);
    if (opened && mode == GL_COMPILE) xiPut<Opcode::Block>(gc);
    xiPut<Opcode::NewList>(gc, list, mode);
}

void xiPut_EndList(OglContext* gc) {
    XineramaGlobal& shared = *recordOf(gc).xineramaGlobal;
    xiPut<Opcode::EndList>(gc);
    if (shared.listMode == GL_COMPILE) xiPut<Opcode::Unblock>(gc);
    xiPut<Opcode::Barrier>(gc);
    if (!shared.sharedNames) xiMarkIdUsed(shared.recorder.listNameRegistry, shared.listName);
    // Comes after the last use of listMode and listName, and before a pending switch is resumed.
    closeList(shared);
    resumePendingSwitch(headOf(gc));
}

void xiPut_DeleteLists(OglContext* gc, GLuint list, GLsizei range) {
    // Screens may still have calls of these lists ahead of them in the stream, and must get
    // through those before the deletion.
    xiPut<Opcode::Barrier>(gc);
    xiPut<Opcode::DeleteLists>(gc, list, range);
    xiPut<Opcode::Barrier>(gc);
    xiDeleteIdsFrList(recorderOf(gc).listNameRegistry, list, range);
}

}  // namespace qor
