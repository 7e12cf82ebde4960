// How many values a command reads or a query returns for a pname: 0 for one that it doesn't know,
// and for a command never more than kMaxParameterCount. All the forms of a command agree.
#pragma once

#include <GL/gl.h>

namespace qor {

inline constexpr GLint kMaxParameterCount = 4;

GLint pvglFogfv_size(GLenum pname);
GLint pvglLightfv_size(GLenum pname);
GLint pvglLightModelfv_size(GLenum pname);
GLint pvglMaterialfv_size(GLenum pname);
GLint pvglTexParameterfv_size(GLenum pname);
GLint pvglTexEnvfv_size(GLenum pname);
GLint pvglTexGenfv_size(GLenum pname);
GLint pvglPointParameterfv_size(GLenum pname);
GLint pvglColorTableParameterfvSGI_size(GLenum pname);
GLint pvglConvolutionParameterfv_size(GLenum pname);
GLint pvglClearParameterfvEXT_size(GLenum pname);
GLint pvglGetFloatv_size(GLenum pname);

inline constexpr auto& pvglFogiv_size = pvglFogfv_size;
inline constexpr auto& pvglLightiv_size = pvglLightfv_size;
inline constexpr auto& pvglLightModeliv_size = pvglLightModelfv_size;
inline constexpr auto& pvglMaterialiv_size = pvglMaterialfv_size;
inline constexpr auto& pvglTexParameteriv_size = pvglTexParameterfv_size;
inline constexpr auto& pvglTexEnviv_size = pvglTexEnvfv_size;
inline constexpr auto& pvglTexGendv_size = pvglTexGenfv_size;
inline constexpr auto& pvglTexGeniv_size = pvglTexGenfv_size;
inline constexpr auto& pvglColorTableParameterivSGI_size = pvglColorTableParameterfvSGI_size;
inline constexpr auto& pvglConvolutionParameteriv_size = pvglConvolutionParameterfv_size;
inline constexpr auto& pvglClearParameterivEXT_size = pvglClearParameterfvEXT_size;
inline constexpr auto& pvglGetBooleanv_size = pvglGetFloatv_size;
inline constexpr auto& pvglGetIntegerv_size = pvglGetFloatv_size;
inline constexpr auto& pvglGetDoublev_size = pvglGetFloatv_size;

}  // namespace qor
