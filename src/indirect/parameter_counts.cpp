#include "indirect/parameter_counts.h"

namespace qor {

GLint pvglFogfv_size(GLenum pname) {
    switch (pname) {
        case GL_FOG_INDEX:
        case GL_FOG_DENSITY:
        case GL_FOG_START:
        case GL_FOG_END:
        case GL_FOG_MODE: return 1;
        case GL_FOG_COLOR: return 4;
        default: return 0;
    }
}

GLint pvglLightfv_size(GLenum pname) {
    switch (pname) {
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: return 1;
        case GL_SPOT_DIRECTION: return 3;
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION: return 4;
        default: return 0;
    }
}

GLint pvglLightModelfv_size(GLenum pname) {
    switch (pname) {
        case GL_LIGHT_MODEL_LOCAL_VIEWER:
        case GL_LIGHT_MODEL_TWO_SIDE:
        case GL_LIGHT_MODEL_COLOR_CONTROL: return 1;
        case GL_LIGHT_MODEL_AMBIENT: return 4;
        default: return 0;
    }
}

GLint pvglMaterialfv_size(GLenum pname) {
    switch (pname) {
        case GL_SHININESS: return 1;
        case GL_COLOR_INDEXES: return 3;
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_EMISSION:
        case GL_AMBIENT_AND_DIFFUSE: return 4;
        default: return 0;
    }
}

GLint pvglTexParameterfv_size(GLenum pname) {
    switch (pname) {
        case GL_TEXTURE_MAG_FILTER:
        case GL_TEXTURE_MIN_FILTER:
        case GL_TEXTURE_WRAP_S:
        case GL_TEXTURE_WRAP_T:
        case GL_TEXTURE_WRAP_R:
        case GL_TEXTURE_PRIORITY:
        case GL_TEXTURE_MIN_LOD:
        case GL_TEXTURE_MAX_LOD:
        case GL_TEXTURE_BASE_LEVEL:
        case GL_TEXTURE_MAX_LEVEL:
        case GL_TEXTURE_LOD_BIAS_S_SGIX:
        case GL_TEXTURE_LOD_BIAS_T_SGIX:
        case GL_TEXTURE_LOD_BIAS_R_SGIX:
        case GL_GENERATE_MIPMAP_SGIS:
        case GL_TEXTURE_COMPARE_SGIX:
        case GL_TEXTURE_COMPARE_OPERATOR_SGIX:
        case GL_TEXTURE_MAX_ANISOTROPY_EXT:
        case GL_DEPTH_TEXTURE_MODE_ARB:
        case GL_TEXTURE_COMPARE_MODE_ARB:
        case GL_TEXTURE_COMPARE_FUNC_ARB:
        case GL_TEXTURE_COMPARE_FAIL_VALUE_ARB: return 1;
        case GL_TEXTURE_BORDER_COLOR:
        case GL_POST_TEXTURE_FILTER_BIAS_SGIX:
        case GL_POST_TEXTURE_FILTER_SCALE_SGIX: return 4;
        default: return 0;
    }
}

GLint pvglTexEnvfv_size(GLenum pname) {
    switch (pname) {
        case GL_TEXTURE_ENV_MODE:
        case GL_TEXTURE_LOD_BIAS:
        case GL_COMBINE_RGB:
        case GL_COMBINE_ALPHA:
        case GL_RGB_SCALE:
        case GL_ALPHA_SCALE:
        case GL_SOURCE0_RGB:
        case GL_SOURCE1_RGB:
        case GL_SOURCE2_RGB:
        case GL_SOURCE0_ALPHA:
        case GL_SOURCE1_ALPHA:
        case GL_SOURCE2_ALPHA:
        case GL_OPERAND0_RGB:
        case GL_OPERAND1_RGB:
        case GL_OPERAND2_RGB:
        case GL_OPERAND0_ALPHA:
        case GL_OPERAND1_ALPHA:
        case GL_OPERAND2_ALPHA: return 1;
        case GL_TEXTURE_ENV_COLOR: return 4;
        default: return 0;
    }
}

GLint pvglTexGenfv_size(GLenum pname) {
    switch (pname) {
        case GL_TEXTURE_GEN_MODE: return 1;
        case GL_OBJECT_PLANE:
        case GL_EYE_PLANE: return 4;
        default: return 0;
    }
}

GLint pvglPointParameterfv_size(GLenum pname) {
    switch (pname) {
        case GL_POINT_SIZE_MIN:
        case GL_POINT_SIZE_MAX:
        case GL_POINT_FADE_THRESHOLD_SIZE: return 1;
        case GL_POINT_DISTANCE_ATTENUATION: return 3;
        default: return 0;
    }
}

GLint pvglColorTableParameterfvSGI_size(GLenum pname) {
    switch (pname) {
        case GL_COLOR_TABLE_FORMAT:
        case GL_COLOR_TABLE_WIDTH:
        case GL_COLOR_TABLE_RED_SIZE:
        case GL_COLOR_TABLE_GREEN_SIZE:
        case GL_COLOR_TABLE_BLUE_SIZE:
        case GL_COLOR_TABLE_ALPHA_SIZE:
        case GL_COLOR_TABLE_LUMINANCE_SIZE:
        case GL_COLOR_TABLE_INTENSITY_SIZE: return 1;
        case GL_COLOR_TABLE_SCALE:
        case GL_COLOR_TABLE_BIAS: return 4;
        default: return 0;
    }
}

GLint pvglConvolutionParameterfv_size(GLenum pname) {
    switch (pname) {
        case GL_CONVOLUTION_BORDER_MODE:
        case GL_CONVOLUTION_FORMAT:
        case GL_CONVOLUTION_WIDTH:
        case GL_CONVOLUTION_HEIGHT:
        case GL_MAX_CONVOLUTION_WIDTH:
        case GL_MAX_CONVOLUTION_HEIGHT: return 1;
        case GL_CONVOLUTION_FILTER_SCALE:
        case GL_CONVOLUTION_FILTER_BIAS:
        case GL_CONVOLUTION_BORDER_COLOR: return 4;
        default: return 0;
    }
}

GLint pvglClearParameterfvEXT_size(GLenum pname) {
    constexpr GLenum kFirstScalar = 0x85D3;
    constexpr GLenum kFirstColor = 0x85D7;
    constexpr GLenum kLastColor = 0x85D8;
    if (pname < kFirstScalar || pname > kLastColor) return 0;
    return pname < kFirstColor ? 1 : 4;
}

}  // namespace qor
