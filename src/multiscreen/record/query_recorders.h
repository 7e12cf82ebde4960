// The commands that hand something back. They record nothing: the recorder waits until the workers
// are idle, and then calls the screens itself.
#pragma once

#include "multiscreen/forward/forward_tables.h"
#include "multiscreen/forward/forwarders.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

/// The primary, once it has seen every command so far.
inline OglContext& settledPrimary(const OglContext* gc) {
    streamOf(gc).sync();
    return *recordOf(gc).primaryScreenContext->renderContext;
}

/// Refuses a command as an indirect context does. The error is the primary's, and follows those of
/// the commands before.
inline void refuse(OglContext* gc, GLenum error) {
    recordError(*settledPrimary(gc).clientState, error);
}

/// Answered by the primary.
template <auto Slot, typename... Args>
ResultOf<Slot> xiPut_Query(OglContext* gc, Args... args) {
    streamOf(gc).sync();
    return xiDt_Primary<Slot>(gc, args...);
}

/// Done just as when forwarding.
template <auto Slot, typename... Args>
ResultOf<Slot> xiPut_Forwarded(OglContext* gc, Args... args) {
    streamOf(gc).sync();
    return (xiDt_ProcTable.*Slot)(gc, args...);
}

const GLubyte* xiPut_GetString(OglContext* gc, GLenum name);
void xiPut_DeleteQueries(OglContext* gc, GLsizei n, const GLuint* ids);

}  // namespace qor
