// How the commands of a multi-screen context reach its screens.
//
// A context is in one mode, forwarding or recording, whose tables and hooks its head keeps in
// `multiScreenDispatch`. It renders through them while its drawable lies on several screens. While
// the drawable lies on one, its route leads straight to that screen and the mode waits.
//
// Every function takes the head of the chain.
#pragma once

#include "context/client_context.h"

namespace qor {

/// Whether its mode is recording, even if that mode is waiting.
bool isInRecordingMode(const GlxClientContext& head);

/// Gives the context the tables and hooks of `mode`, whose handle is ignored. If it is the calling
/// thread's and renders through its mode, the next command takes the new tables.
void enterMode(GlxClientContext& head, const MultiScreenDispatch& mode);

/// enterMode() with the forwarders.
void enterForwarding(GlxClientContext& head);

/// Settles `threadState` and the mode, at the context's first make-current. The screens are bound,
/// and the context is not yet the calling thread's.
void chooseFirstMode(GlxClientContext& head);

/// The calling thread's context has been given a glDrawBuffer. It changes to the mode that suits
/// that buffer, if it may: recording delays what is drawn, which only a back buffer hides.
void followDrawBuffer(GlxClientContext& head, GLenum mode);

/// Switches the calling thread's context from forwarding to recording on behalf of the GL function
/// `command`. Returns false, having done nothing, when it may not switch now.
bool xiSwitchToMtMode(GlxClientContext& head, const char* command);

/// For a context whose mode is recording, when commands have been bypassing the recorder: brings
/// the recorder's view up to date with `source`, a screen that got them all.
void resumeRecording(GlxClientContext& head, const GlxClientContext& source);

/// Sends the commands of the calling thread's context through its mode.
void routeThroughMode(GlxClientContext& head);

/// Has the screens take on everything that they were given. Afterwards the calling thread may use
/// their rendering contexts, and change their flags and the route. An ordinary direct context
/// will do as `head`, and is flushed.
void drainScreens(GlxClientContext& head);

}  // namespace qor
