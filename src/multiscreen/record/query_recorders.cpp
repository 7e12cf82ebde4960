/*
 * Serves repeated string queries from a cache; whatever must reach a screen first waits for the
 * workers.
 */
#include "multiscreen/record/query_recorders.h"

namespace qor {

const GLubyte* xiPut_GetString(OglContext* gc, GLenum name) {
    // The four names are consecutive, so GL_VERSION, two past GL_VENDOR, uses element 2.
    if (name < GL_VENDOR || name > GL_EXTENSIONS)
        return xiPut_Query<&ProcTable::GetString>(gc, name);
    const GLubyte*& cached = recorderOf(gc).glStringCache[name - GL_VENDOR];
    if (!cached) cached = xiPut_Query<&ProcTable::GetString>(gc, name);
    return cached;
}

void xiPut_DeleteQueries(OglContext* gc, GLsizei n, const GLuint* ids) {
    streamOf(gc).sync();
    xiDt_All<&ProcTable::DeleteQueries>(gc, n, ids);
}

}  // namespace qor
