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
    if (streamOf(gc).syncState() == SyncState::Finished) return;
    xiPut<Opcode::Finish>(gc, beforeSwap);
    streamOf(gc).roundTrip(SyncState::Finished);
}

void xiPut_Flush(OglContext* gc) {
    xiPut<Opcode::Flush>(gc);
    if (recorderOf(gc).flushOnFlush) streamOf(gc).handOver();
}

void xiPut_DrawBuffer(OglContext* gc, GLenum mode) {
    xiPut<Opcode::DrawBuffer>(gc, mode);
    followDrawBuffer(headOf(gc), mode);
}

int xiPut_SwapBuffers(CoreDrawable*, OglContext* gc) {
    xiPut_Finish(gc, /*beforeSwap=*/1);
    xiPut<Opcode::SwapBuffers>(gc);
    streamOf(gc).roundTrip(SyncState::Finished);
    return 0;
}

void xiPut_VideoResizeQOR(CoreDrawable*, OglContext* gc, float factor) {
    xiPut<Opcode::VideoResizeQOR>(gc, factor);
}

}  // namespace qor
