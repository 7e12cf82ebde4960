// glPixelStore. The modes stay on the client, which applies them as it packs and unpacks images.
#pragma once

#include <GL/gl.h>

namespace qor {

struct OglContext;

void cglxiPixelStorei(OglContext* gc, GLenum pname, GLint param);
void cglxiPixelStoref(OglContext* gc, GLenum pname, GLfloat param);

}  // namespace qor
