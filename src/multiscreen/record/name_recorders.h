// Display-list and texture names.
//
// The primary screen generates all of them. A name that the recorder made up would be unknown to
// the core module, which would hand it out again after a switch or to a sharing context.
//
// The registries hold the names generated, compiled or bound since the context last began to
// record. Such a name counts as defined, without a round trip. The primary is asked about any
// other, and about every name once another context could have deleted it.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

GLuint xiPut_GenLists(OglContext* gc, GLsizei range);
GLboolean xiPut_IsList(OglContext* gc, GLuint list);
void xiPut_GenTextures(OglContext* gc, GLsizei n, GLuint* textures);
GLboolean xiPut_IsTexture(OglContext* gc, GLuint texture);

}  // namespace qor
