// The exported gl functions but the per-vertex ones. Each passes the current handle and its own
// arguments to one slot of the current table, by a tail call.

#include <GL/gl.h>

#include "dispatch/entry_point.h"
#include "dispatch/function_vector.h"

// The definitions stand in the global namespace, where they meet their declarations in gl.h.
using namespace qor;

#define GL_ENTRY_Exported(name, ...) \
    GL_IF(GL_NOT(GL_PER_VERTEX(name)), extern "C" GL_FUNCTION(gl##name, name, __VA_ARGS__))
#define GL_ENTRY_Vectored(name, result, parameters, arguments)            \
    static GL_FUNCTION(__gl##name, name, result, parameters,              \
                       arguments) extern "C" result gl##name parameters { \
        return __glXFuncTable.gl.name arguments;                          \
    }
#define GL_ENTRY_Local(name, ...) GL_FUNCTION(gl##name, name, __VA_ARGS__)
#define GL_ENTRY_Special(...)
#define GL_ENTRY_Internal(...)
#define GL_ENTRY_Reserved(...)
#define GL_COMMAND(entry, ...) GL_ENTRY_##entry(__VA_ARGS__)

#include "dispatch/entry_rows.def"

static void __glFinish() { dispatch(&ProcTable::Finish, 0); }

constinit GlxFunctionVector qor::__glXFuncTable = {
    .gl = {__glFlush, __glFinish, __glDrawBuffer, __glReadBuffer, __glGetIntegerv, __glGetFloatv,
           __glGetDoublev, __glViewport},
};

extern "C" {

void glFinish() { __glXFuncTable.gl.Finish(); }

void glPolygonOffset(GLfloat factor, GLfloat units) {
    dispatch(&ProcTable::PolygonOffset, factor, units, GLboolean{GL_TRUE});
}

void glPolygonOffsetEXT(GLfloat factor, GLfloat bias) {
    dispatch(&ProcTable::PolygonOffset, factor, bias, GLboolean{GL_FALSE});
}

// Not an alias only because the extension gave `internalformat` another type.
void glTexImage3DEXT(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                     GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type,
                     const void* pixels) {
    dispatch(&ProcTable::TexImage3D, target, level, static_cast<GLint>(internalformat), width,
             height, depth, border, format, type, pixels);
}

void glMultiDrawElementsEXT(GLenum mode, const GLsizei* count, GLenum type,
                            const void* const* indices, GLsizei primcount) {
    for (GLsizei i = 0; i < primcount; ++i) {
        if (count[i] > 0) dispatch(&ProcTable::DrawElements, mode, count[i], type, indices[i]);
    }
}

}  // extern "C"

#include "dispatch/aliases.def"
