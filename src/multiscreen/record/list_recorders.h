// Display lists. The screens share them: the primary compiles and deletes them, between barriers,
// so that no other screen calls a list too early or too late.
//
// glCallLists is an ordinary entry, to which each screen applies its own list base.
#pragma once

#include "glcore/ogl_context.h"

namespace qor {

void xiPut_NewList(OglContext* gc, GLuint list, GLenum mode);
void xiPut_EndList(OglContext* gc);
void xiPut_DeleteLists(OglContext* gc, GLuint list, GLsizei range);

}  // namespace qor
