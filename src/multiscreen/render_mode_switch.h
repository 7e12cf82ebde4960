// A multi-screen context follows its window: to the one screen that shows it, whose own tables then
// take the commands, or to several, which take them through the context's mode.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "context/process_settings.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

/// Finds the screens that show the drawable of `head`, the calling thread's context, makes the
/// first of them the primary, routes the commands and tells the core module. A drawable that is
/// visible nowhere keeps the screens that it had.
///
/// A display list or a primitive has to end on the screens that it began on. While one is open the
/// switch only marks itself as pending. A context on a single screen that holds an error
/// (held_error.h) takes the commands through the forwarders until glGetError has given it.
///
/// It does not use the application's connection, so the display may be locked.
void xiResetXineramaRenderMode(GlxClientContext& head);

/// The same for a caller that has chosen the screens itself, by their `screenEnabled` flags. It
/// sets only `screenVisible`, and leaves the choice as it is.
void xiResetXineramaGLPRenderMode(GlxClientContext& head);

/// For the commands that end a display list or a primitive.
inline void resumePendingSwitch(GlxClientContext& head) {
    const XineramaGlobal& shared = *head.xineramaGlobal;
    if (shared.switchPending && shared.listMode == 0 && xiRenderModeSwitch) [[unlikely]] {
        xiResetXineramaRenderMode(head);
    }
}

/// For glGetError, once it has given the error that the context held: a context on a single screen
/// then takes the commands through that screen's own tables.
void routeStraightToScreen(GlxClientContext& head);

/// For whoever sets `xiRenderModeSwitch` again: the server does not repeat a notice that came while
/// it was clear.
void catchUpOnMoves();

/// Xlib's wire-to-event handler for the event that says that a window has moved or changed its
/// size. The application never sees the event.
Bool __glXineramaConfigNotifyFunc(Display*, XEvent*, xEvent*);

}  // namespace qor
