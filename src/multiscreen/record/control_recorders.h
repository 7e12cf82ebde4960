// The commands that decide when the screens work, and which of them: finishing, flushing, swapping
// and whatever can lead to a switch.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Does nothing when the screens have been given nothing since they last finished.
void xiPut_Finish(OglContext* gc, int beforeSwap);
void xiPut_Flush(OglContext* gc);

/// May let a render-mode switch go ahead that was waiting for the end of the primitive.
void xiPut_End(OglContext* gc);

/// May switch the context back to forwarding.
void xiPut_DrawBuffer(OglContext* gc, GLenum mode);

/// Swaps on every active screen, whether or not the others have finished.
void xiPut_SwapFBOpcode(OglContext* gc);

// The hooks. `gc` is the handle of any screen of the chain.

/// No screen swaps before all have finished the frame.
int xiPut_SwapBuffers(CoreDrawable*, OglContext* gc);
void xiPut_VideoResizeQOR(CoreDrawable*, OglContext* gc, float factor);

}  // namespace qor
