// The copy commands across screens. No screen sees the whole source, so a copy reads it from all of
// them into one buffer, and then gives them the command that uploads such a buffer.
#pragma once

#include "multiscreen/xinerama_global.h"

namespace qor {

/// Whether a copy would draw now. Otherwise the screens must be given the copy command itself, to
/// compile it or to report it. After a yes they have caught up, since it takes a query.
bool copiesByReadBack(const GlxClientContext& head);

/// One function for each copy command. It issues ReadPixels, the upload and whatever PixelStorei
/// commands it needs along the context's route, and so serves either mode. It follows a yes from
/// copiesByReadBack(), and leaves the pixel-store modes as they were.
///
/// It reads what the destination is made of: depths for a depth texture, stencil or colour indices
/// for glCopyPixels of those, colours otherwise. For a copy into part of a texture image it first
/// asks the primary for that image's internal format.
///
/// It returns false, having done nothing, for arguments that no buffer could serve, and for those
/// that the copy refuses although its upload would take them; and, having changed nothing, where
/// the screens refuse the read or the upload. The screens must then be given the copy command
/// itself, and will raise its error.
namespace read_back {

bool CopyPixels(GlxClientContext& head, GLint x, GLint y, GLsizei width, GLsizei height,
                GLenum type);
bool CopyTexImage1D(GlxClientContext& head, GLenum target, GLint level, GLenum internalformat,
                    GLint x, GLint y, GLsizei width, GLint border);
bool CopyTexImage2D(GlxClientContext& head, GLenum target, GLint level, GLenum internalformat,
                    GLint x, GLint y, GLsizei width, GLsizei height, GLint border);
bool CopyTexSubImage1D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset, GLint x,
                       GLint y, GLsizei width);
bool CopyTexSubImage2D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset,
                       GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height);
bool CopyTexSubImage3D(GlxClientContext& head, GLenum target, GLint level, GLint xoffset,
                       GLint yoffset, GLint zoffset, GLint x, GLint y, GLsizei width,
                       GLsizei height);
bool CopyColorTable(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x, GLint y,
                    GLsizei width);
bool CopyColorSubTable(GlxClientContext& head, GLenum target, GLsizei start, GLint x, GLint y,
                       GLsizei width);
bool CopyConvolutionFilter1D(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x,
                             GLint y, GLsizei width);
bool CopyConvolutionFilter2D(GlxClientContext& head, GLenum target, GLenum internalformat, GLint x,
                             GLint y, GLsizei width, GLsizei height);

}  // namespace read_back
}  // namespace qor
