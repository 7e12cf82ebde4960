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

/// The state variables of OpenGL 1.3, the imaging subset and the extensions that the client
/// announces. A list, such as GL_COMPRESSED_TEXTURE_FORMATS, has no count here.
GLint pvglGetFloatv_size(GLenum pname) {
    switch (pname) {
        case GL_CURRENT_INDEX:
        case GL_CURRENT_RASTER_INDEX:
        case GL_CURRENT_RASTER_POSITION_VALID:
        case GL_CURRENT_RASTER_DISTANCE:
        case GL_POINT_SMOOTH:
        case GL_POINT_SIZE:
        case GL_POINT_SIZE_GRANULARITY:
        case GL_LINE_SMOOTH:
        case GL_LINE_WIDTH:
        case GL_LINE_WIDTH_GRANULARITY:
        case GL_LINE_STIPPLE:
        case GL_LINE_STIPPLE_PATTERN:
        case GL_LINE_STIPPLE_REPEAT:
        case GL_LIST_MODE:
        case GL_MAX_LIST_NESTING:
        case GL_LIST_BASE:
        case GL_LIST_INDEX:
        case GL_POLYGON_SMOOTH:
        case GL_POLYGON_STIPPLE:
        case GL_EDGE_FLAG:
        case GL_CULL_FACE:
        case GL_CULL_FACE_MODE:
        case GL_FRONT_FACE:
        case GL_LIGHTING:
        case GL_LIGHT_MODEL_LOCAL_VIEWER:
        case GL_LIGHT_MODEL_TWO_SIDE:
        case GL_SHADE_MODEL:
        case GL_COLOR_MATERIAL_FACE:
        case GL_COLOR_MATERIAL_PARAMETER:
        case GL_COLOR_MATERIAL:
        case GL_FOG:
        case GL_FOG_INDEX:
        case GL_FOG_DENSITY:
        case GL_FOG_START:
        case GL_FOG_END:
        case GL_FOG_MODE:
        case GL_DEPTH_TEST:
        case GL_DEPTH_WRITEMASK:
        case GL_DEPTH_CLEAR_VALUE:
        case GL_DEPTH_FUNC:
        case GL_STENCIL_TEST:
        case GL_STENCIL_CLEAR_VALUE:
        case GL_STENCIL_FUNC:
        case GL_STENCIL_VALUE_MASK:
        case GL_STENCIL_FAIL:
        case GL_STENCIL_PASS_DEPTH_FAIL:
        case GL_STENCIL_PASS_DEPTH_PASS:
        case GL_STENCIL_REF:
        case GL_STENCIL_WRITEMASK:
        case GL_MATRIX_MODE:
        case GL_NORMALIZE:
        case GL_MODELVIEW_STACK_DEPTH:
        case GL_PROJECTION_STACK_DEPTH:
        case GL_TEXTURE_STACK_DEPTH:
        case GL_ATTRIB_STACK_DEPTH:
        case GL_CLIENT_ATTRIB_STACK_DEPTH:
        case GL_ALPHA_TEST:
        case GL_ALPHA_TEST_FUNC:
        case GL_ALPHA_TEST_REF:
        case GL_DITHER:
        case GL_BLEND_DST:
        case GL_BLEND_SRC:
        case GL_BLEND:
        case GL_LOGIC_OP_MODE:
        case GL_INDEX_LOGIC_OP:
        case GL_COLOR_LOGIC_OP:
        case GL_AUX_BUFFERS:
        case GL_DRAW_BUFFER:
        case GL_READ_BUFFER:
        case GL_SCISSOR_TEST:
        case GL_INDEX_CLEAR_VALUE:
        case GL_INDEX_WRITEMASK:
        case GL_INDEX_MODE:
        case GL_RGBA_MODE:
        case GL_DOUBLEBUFFER:
        case GL_STEREO:
        case GL_RENDER_MODE:
        case GL_PERSPECTIVE_CORRECTION_HINT:
        case GL_POINT_SMOOTH_HINT:
        case GL_LINE_SMOOTH_HINT:
        case GL_POLYGON_SMOOTH_HINT:
        case GL_FOG_HINT:
        case GL_TEXTURE_GEN_S:
        case GL_TEXTURE_GEN_T:
        case GL_TEXTURE_GEN_R:
        case GL_TEXTURE_GEN_Q:
        case GL_PIXEL_MAP_I_TO_I_SIZE:
        case GL_PIXEL_MAP_S_TO_S_SIZE:
        case GL_PIXEL_MAP_I_TO_R_SIZE:
        case GL_PIXEL_MAP_I_TO_G_SIZE:
        case GL_PIXEL_MAP_I_TO_B_SIZE:
        case GL_PIXEL_MAP_I_TO_A_SIZE:
        case GL_PIXEL_MAP_R_TO_R_SIZE:
        case GL_PIXEL_MAP_G_TO_G_SIZE:
        case GL_PIXEL_MAP_B_TO_B_SIZE:
        case GL_PIXEL_MAP_A_TO_A_SIZE:
        case GL_UNPACK_SWAP_BYTES:
        case GL_UNPACK_LSB_FIRST:
        case GL_UNPACK_ROW_LENGTH:
        case GL_UNPACK_SKIP_ROWS:
        case GL_UNPACK_SKIP_PIXELS:
        case GL_UNPACK_ALIGNMENT:
        case GL_PACK_SWAP_BYTES:
        case GL_PACK_LSB_FIRST:
        case GL_PACK_ROW_LENGTH:
        case GL_PACK_SKIP_ROWS:
        case GL_PACK_SKIP_PIXELS:
        case GL_PACK_ALIGNMENT:
        case GL_MAP_COLOR:
        case GL_MAP_STENCIL:
        case GL_INDEX_SHIFT:
        case GL_INDEX_OFFSET:
        case GL_RED_SCALE:
        case GL_RED_BIAS:
        case GL_ZOOM_X:
        case GL_ZOOM_Y:
        case GL_GREEN_SCALE:
        case GL_GREEN_BIAS:
        case GL_BLUE_SCALE:
        case GL_BLUE_BIAS:
        case GL_ALPHA_SCALE:
        case GL_ALPHA_BIAS:
        case GL_DEPTH_SCALE:
        case GL_DEPTH_BIAS:
        case GL_MAX_EVAL_ORDER:
        case GL_MAX_LIGHTS:
        case GL_MAX_CLIP_PLANES:
        case GL_MAX_TEXTURE_SIZE:
        case GL_MAX_PIXEL_MAP_TABLE:
        case GL_MAX_ATTRIB_STACK_DEPTH:
        case GL_MAX_MODELVIEW_STACK_DEPTH:
        case GL_MAX_NAME_STACK_DEPTH:
        case GL_MAX_PROJECTION_STACK_DEPTH:
        case GL_MAX_TEXTURE_STACK_DEPTH:
        case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH:
        case GL_SUBPIXEL_BITS:
        case GL_INDEX_BITS:
        case GL_RED_BITS:
        case GL_GREEN_BITS:
        case GL_BLUE_BITS:
        case GL_ALPHA_BITS:
        case GL_DEPTH_BITS:
        case GL_STENCIL_BITS:
        case GL_ACCUM_RED_BITS:
        case GL_ACCUM_GREEN_BITS:
        case GL_ACCUM_BLUE_BITS:
        case GL_ACCUM_ALPHA_BITS:
        case GL_NAME_STACK_DEPTH:
        case GL_AUTO_NORMAL:
        case GL_MAP1_COLOR_4:
        case GL_MAP1_INDEX:
        case GL_MAP1_NORMAL:
        case GL_MAP1_TEXTURE_COORD_1:
        case GL_MAP1_TEXTURE_COORD_2:
        case GL_MAP1_TEXTURE_COORD_3:
        case GL_MAP1_TEXTURE_COORD_4:
        case GL_MAP1_VERTEX_3:
        case GL_MAP1_VERTEX_4:
        case GL_MAP2_COLOR_4:
        case GL_MAP2_INDEX:
        case GL_MAP2_NORMAL:
        case GL_MAP2_TEXTURE_COORD_1:
        case GL_MAP2_TEXTURE_COORD_2:
        case GL_MAP2_TEXTURE_COORD_3:
        case GL_MAP2_TEXTURE_COORD_4:
        case GL_MAP2_VERTEX_3:
        case GL_MAP2_VERTEX_4:
        case GL_MAP1_GRID_SEGMENTS:
        case GL_TEXTURE_1D:
        case GL_TEXTURE_2D:
        case GL_FEEDBACK_BUFFER_SIZE:
        case GL_FEEDBACK_BUFFER_TYPE:
        case GL_SELECTION_BUFFER_SIZE:
        case GL_POLYGON_OFFSET_UNITS:
        case GL_POLYGON_OFFSET_POINT:
        case GL_POLYGON_OFFSET_LINE:
        case GL_BLEND_EQUATION:
        case GL_CONVOLUTION_1D:
        case GL_CONVOLUTION_2D:
        case GL_SEPARABLE_2D:
        case GL_POST_CONVOLUTION_RED_SCALE:
        case GL_POST_CONVOLUTION_GREEN_SCALE:
        case GL_POST_CONVOLUTION_BLUE_SCALE:
        case GL_POST_CONVOLUTION_ALPHA_SCALE:
        case GL_POST_CONVOLUTION_RED_BIAS:
        case GL_POST_CONVOLUTION_GREEN_BIAS:
        case GL_POST_CONVOLUTION_BLUE_BIAS:
        case GL_POST_CONVOLUTION_ALPHA_BIAS:
        case GL_HISTOGRAM:
        case GL_MINMAX:
        case GL_POLYGON_OFFSET_FILL:
        case GL_POLYGON_OFFSET_FACTOR:
        case GL_POLYGON_OFFSET_BIAS_EXT:
        case GL_RESCALE_NORMAL:
        case GL_TEXTURE_BINDING_1D:
        case GL_TEXTURE_BINDING_2D:
        case GL_TEXTURE_BINDING_3D:
        case GL_PACK_SKIP_IMAGES:
        case GL_PACK_IMAGE_HEIGHT:
        case GL_UNPACK_SKIP_IMAGES:
        case GL_UNPACK_IMAGE_HEIGHT:
        case GL_TEXTURE_3D:
        case GL_MAX_3D_TEXTURE_SIZE:
        case GL_VERTEX_ARRAY:
        case GL_NORMAL_ARRAY:
        case GL_COLOR_ARRAY:
        case GL_INDEX_ARRAY:
        case GL_TEXTURE_COORD_ARRAY:
        case GL_EDGE_FLAG_ARRAY:
        case GL_VERTEX_ARRAY_SIZE:
        case GL_VERTEX_ARRAY_TYPE:
        case GL_VERTEX_ARRAY_STRIDE:
        case GL_NORMAL_ARRAY_TYPE:
        case GL_NORMAL_ARRAY_STRIDE:
        case GL_COLOR_ARRAY_SIZE:
        case GL_COLOR_ARRAY_TYPE:
        case GL_COLOR_ARRAY_STRIDE:
        case GL_INDEX_ARRAY_TYPE:
        case GL_INDEX_ARRAY_STRIDE:
        case GL_TEXTURE_COORD_ARRAY_SIZE:
        case GL_TEXTURE_COORD_ARRAY_TYPE:
        case GL_TEXTURE_COORD_ARRAY_STRIDE:
        case GL_EDGE_FLAG_ARRAY_STRIDE:
        case GL_DETAIL_TEXTURE_2D_BINDING_SGIS:
        case GL_MULTISAMPLE:
        case GL_SAMPLE_ALPHA_TO_COVERAGE:
        case GL_SAMPLE_ALPHA_TO_ONE:
        case GL_SAMPLE_COVERAGE:
        case GL_SAMPLE_BUFFERS:
        case GL_SAMPLES:
        case GL_SAMPLE_COVERAGE_VALUE:
        case GL_SAMPLE_COVERAGE_INVERT:
        case GL_COLOR_MATRIX_STACK_DEPTH:
        case GL_MAX_COLOR_MATRIX_STACK_DEPTH:
        case GL_POST_COLOR_MATRIX_RED_SCALE:
        case GL_POST_COLOR_MATRIX_GREEN_SCALE:
        case GL_POST_COLOR_MATRIX_BLUE_SCALE:
        case GL_POST_COLOR_MATRIX_ALPHA_SCALE:
        case GL_POST_COLOR_MATRIX_RED_BIAS:
        case GL_POST_COLOR_MATRIX_GREEN_BIAS:
        case GL_POST_COLOR_MATRIX_BLUE_BIAS:
        case GL_POST_COLOR_MATRIX_ALPHA_BIAS:
        case GL_TEXTURE_COLOR_TABLE_SGI:
        case GL_BLEND_DST_RGB:
        case GL_BLEND_SRC_RGB:
        case GL_BLEND_DST_ALPHA:
        case GL_BLEND_SRC_ALPHA:
        case GL_COLOR_TABLE:
        case GL_POST_CONVOLUTION_COLOR_TABLE:
        case GL_POST_COLOR_MATRIX_COLOR_TABLE:
        case GL_MAX_ELEMENTS_VERTICES:
        case GL_MAX_ELEMENTS_INDICES:
        case GL_POINT_SIZE_MIN:
        case GL_POINT_SIZE_MAX:
        case GL_POINT_FADE_THRESHOLD_SIZE:
        case GL_OCCLUSION_TEST_HP:
        case GL_OCCLUSION_TEST_RESULT_HP:
        case GL_GENERATE_MIPMAP_HINT:
        case GL_ARRAY_ELEMENT_LOCK_FIRST_EXT:
        case GL_ARRAY_ELEMENT_LOCK_COUNT_EXT:
        case GL_LIGHT_MODEL_COLOR_CONTROL:
        case GL_FOG_COORDINATE_SOURCE:
        case GL_CURRENT_FOG_COORD:
        case GL_FOG_COORDINATE_ARRAY_TYPE:
        case GL_FOG_COORDINATE_ARRAY_STRIDE:
        case GL_FOG_COORDINATE_ARRAY:
        case GL_COLOR_SUM:
        case GL_SECONDARY_COLOR_ARRAY_SIZE:
        case GL_SECONDARY_COLOR_ARRAY_TYPE:
        case GL_SECONDARY_COLOR_ARRAY_STRIDE:
        case GL_SECONDARY_COLOR_ARRAY:
        case GL_ACTIVE_TEXTURE:
        case GL_CLIENT_ACTIVE_TEXTURE:
        case GL_MAX_TEXTURE_UNITS:
        case GL_TEXTURE_COMPRESSION_HINT:
        case GL_TEXTURE_RECTANGLE_NV:
        case GL_TEXTURE_BINDING_RECTANGLE_NV:
        case GL_MAX_RECTANGLE_TEXTURE_SIZE_NV:
        case GL_MAX_TEXTURE_LOD_BIAS:
        case GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT:
        case GL_TEXTURE_CUBE_MAP:
        case GL_TEXTURE_BINDING_CUBE_MAP:
        case GL_MAX_CUBE_MAP_TEXTURE_SIZE:
        case GL_NUM_COMPRESSED_TEXTURE_FORMATS:
        case GL_ARRAY_BUFFER_BINDING:
        case GL_ELEMENT_ARRAY_BUFFER_BINDING:
        case GL_VERTEX_ARRAY_BUFFER_BINDING:
        case GL_NORMAL_ARRAY_BUFFER_BINDING:
        case GL_COLOR_ARRAY_BUFFER_BINDING:
        case GL_INDEX_ARRAY_BUFFER_BINDING:
        case GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING:
        case GL_EDGE_FLAG_ARRAY_BUFFER_BINDING:
        case GL_SECONDARY_COLOR_ARRAY_BUFFER_BINDING:
        case GL_FOG_COORDINATE_ARRAY_BUFFER_BINDING: return 1;
        case GL_POINT_SIZE_RANGE:
        case GL_LINE_WIDTH_RANGE:
        case GL_POLYGON_MODE:
        case GL_DEPTH_RANGE:
        case GL_MAX_VIEWPORT_DIMS:
        case GL_MAP1_GRID_DOMAIN:
        case GL_MAP2_GRID_SEGMENTS:
        case GL_ALIASED_POINT_SIZE_RANGE:
        case GL_ALIASED_LINE_WIDTH_RANGE:
        case GL_POST_TEXTURE_FILTER_BIAS_RANGE_SGIX:
        case GL_POST_TEXTURE_FILTER_SCALE_RANGE_SGIX: return 2;
        case GL_CURRENT_NORMAL:
        case GL_POINT_DISTANCE_ATTENUATION: return 3;
        case GL_CURRENT_COLOR:
        case GL_CURRENT_TEXTURE_COORDS:
        case GL_CURRENT_RASTER_COLOR:
        case GL_CURRENT_RASTER_TEXTURE_COORDS:
        case GL_CURRENT_RASTER_POSITION:
        case GL_LIGHT_MODEL_AMBIENT:
        case GL_FOG_COLOR:
        case GL_ACCUM_CLEAR_VALUE:
        case GL_VIEWPORT:
        case GL_SCISSOR_BOX:
        case GL_COLOR_CLEAR_VALUE:
        case GL_COLOR_WRITEMASK:
        case GL_MAP2_GRID_DOMAIN:
        case GL_BLEND_COLOR:
        case GL_CURRENT_SECONDARY_COLOR: return 4;
        case GL_MODELVIEW_MATRIX:
        case GL_PROJECTION_MATRIX:
        case GL_TEXTURE_MATRIX:
        case GL_COLOR_MATRIX:
        case GL_TRANSPOSE_MODELVIEW_MATRIX:
        case GL_TRANSPOSE_PROJECTION_MATRIX:
        case GL_TRANSPOSE_TEXTURE_MATRIX:
        case GL_TRANSPOSE_COLOR_MATRIX: return 16;
        default: return 0;
    }
}

}  // namespace qor
