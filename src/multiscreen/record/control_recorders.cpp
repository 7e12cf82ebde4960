/*
 * Records commands and then, depending on the command, waits for the screens, hands the buffer
 * over early or lets a switch of mode go ahead.
 */
#include "multiscreen/record/control_recorders.h"

#include "multiscreen/dispatch_mode.h"
#include "multiscreen/record/recorders.h"
#include "multiscreen/render_mode_switch.h"

namespace qor {

void xiPut_End(OglContext* gc) {
    xiPut<Opcode::End>(gc);
    resumePendingSwitch(headOf(gc));
}

void xiPut_Finish(OglContext* gc, int beforeSwap) {
    // An entry still in the buffer makes the state Pending, and a plain sync() leaves it at
    // Replayed; both still need the Finish.
    if (streamOf(gc).syncState() == SyncState::Finished) return;
    xiPut<Opcode::Finish>(gc, beforeSwap);
    streamOf(gc).roundTrip(SyncState::Finished);
}

void xiPut_Flush(OglContext* gc) {
    xiPut<Opcode::Flush>(gc);
    XineramaGlobal& shared = *recordOf(gc).xineramaGlobal;
    // A list that another context compiled may have chosen the front buffer.
    if (shared.recorder.flushOnFlush || shared.sharedNames) shared.recorder.stream.handOver();
}

void xiPut_DrawBuffer(OglContext* gc, GLenum mode) {
    xiPut<Opcode::DrawBuffer>(gc, mode);
    followDrawBuffer(headOf(gc), mode);
}

void xiPut_SwapFBOpcode(OglContext* gc) {
    xiPut<Opcode::SwapBuffers>(gc);
    streamOf(gc).roundTrip(SyncState::Finished);
}

int xiPut_SwapBuffers(CoreDrawable*, OglContext* gc) {
    // This round trip ends before the swap is recorded, so no fast screen can reach the swap while
    // a slow one is drawing.
    xiPut_Finish(gc, /*beforeSwap=*/1);
    xiPut_SwapFBOpcode(gc);
    return 0;
}

void xiPut_VideoResizeQOR(CoreDrawable*, OglContext* gc, float factor) {
    xiPut<Opcode::VideoResizeQOR>(gc, factor);
}

}  // namespace qor
