// The commands that travel as single requests, but for those that return an image. Each function
// fills the slots of one group.
#pragma once

#include "glcore/tables.h"

namespace qor {

/// Display lists, texture objects, glFlush and glFinish.
void installObjectRequests(ProcTable& table);

/// The queries that the server answers alone.
void installParameterQueries(ProcTable& table);

/// glGet*, glIsEnabled, glGetPointerv and glGetError, for which the client's state counts too.
void installStateQueries(ProcTable& table);

/// Feedback and selection.
void installRenderModes(ProcTable& table);

/// No exported function reaches these slots, so the indirect table leaves them empty.
void installOcclusionQueries(ProcTable& table);

}  // namespace qor
