/*
 * Answers how many values go with a pname, with a function for each family of commands and a
 * broader one for the state queries. The functions keep no state and look at neither the target
 * nor the values. Most are plain switches whose labels share a count; the clear parameters use a
 * numeric range, and the state query first searches a table that is sorted at compile time. The
 * counts are in values, not bytes, which is why the integer, double and boolean forms can be
 * references to the same functions.
 */
#include "indirect/parameter_counts.h"

#include <algorithm>
#include <array>

namespace qor {

// The mode is an enumerant and still counts as one value, since the float form passes it converted
// to a float. The colour has four, although fog leaves a fragment's alpha untouched.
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

// A position has four values because it is homogeneous: a w of 0 makes the light directional. The
// spot direction has no w, so counting it like the position would read one value past a
// three-element array.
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

// These names are also state variables, and pvglGetFloatv_size() repeats their counts: one for the
// three settings and four for the ambient colour. A new name that glGet can return belongs in both
// places.
GLint pvglLightModelfv_size(GLenum pname) {
    switch (pname) {
        case GL_LIGHT_MODEL_LOCAL_VIEWER:
        case GL_LIGHT_MODEL_TWO_SIDE:
        case GL_LIGHT_MODEL_COLOR_CONTROL: return 1;
        case GL_LIGHT_MODEL_AMBIENT: return 4;
        default: return 0;
    }
}

// GL_AMBIENT_AND_DIFFUSE takes four values and not eight, because one colour sets both properties.
// GL_COLOR_INDEXES takes three: the ambient, diffuse and specular indices of colour-index
// lighting. The face is no argument, since GL_FRONT_AND_BACK doesn't change how many values are
// passed.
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

// Names from extensions stand beside the core ones and get their count whether or not the server
// supports the extension; nothing here checks for support. The names with four values have one for
// each colour component.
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

// The target isn't an argument, so the names of different targets share this switch:
// GL_TEXTURE_LOD_BIAS belongs to GL_TEXTURE_FILTER_CONTROL, the others to GL_TEXTURE_ENV.
// GL_ALPHA_SCALE is the same enumerant as the pixel-transfer scale, which the state table below
// lists with one value too.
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

// The same counts serve GL_S, GL_T, GL_R and GL_Q, as each coordinate has its own mode and planes.
// A plane is the four coefficients of its equation, so GL_EYE_PLANE is 16 bytes as floats or
// integers and 32 as doubles.
GLint pvglTexGenfv_size(GLenum pname) {
    switch (pname) {
        case GL_TEXTURE_GEN_MODE: return 1;
        case GL_OBJECT_PLANE:
        case GL_EYE_PLANE: return 4;
        default: return 0;
    }
}

// GL_POINT_DISTANCE_ATTENUATION carries the constant, linear and quadratic coefficients together,
// where a light has a name for each. These names are state variables as well, and
// pvglGetFloatv_size() must give them the same counts.
GLint pvglPointParameterfv_size(GLenum pname) {
    switch (pname) {
        case GL_POINT_SIZE_MIN:
        case GL_POINT_SIZE_MAX:
        case GL_POINT_FADE_THRESHOLD_SIZE: return 1;
        case GL_POINT_DISTANCE_ATTENUATION: return 3;
        default: return 0;
    }
}

// OpenGL lets a program set just the scale and the bias, with a value each for red, green, blue
// and alpha. The format, the width and the component sizes can only be queried, so the counts here
// suit queries as well as commands.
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

// The format, the size and the maximum size are query results; the border mode, the border colour
// and the filter's scale and bias can also be set. The border mode is one enumerant, and the
// colour that it may use has its own name with four values.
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

// Goes by number, because the names that it knows are consecutive: 0x85D3 to 0x85D6 give 1, 0x85D7
// and 0x85D8 give 4.
GLint pvglClearParameterfvEXT_size(GLenum pname) {
    constexpr GLenum kFirstScalar = 0x85D3;
    constexpr GLenum kFirstColor = 0x85D7;
    constexpr GLenum kLastColor = 0x85D8;
    // Both ends must be excluded before the comparison below, which alone would give 1 for any
    // pname under the range, such as 0, and 4 for any above it, such as 0x85D9.
    if (pname < kFirstScalar || pname > kLastColor) return 0;
    return pname < kFirstColor ? 1 : 4;
}

/// The state variables of one value each.
constexpr auto kSingleValued = [] {
    // Two names for the same number may both be listed here without harm, while duplicate case
    // labels wouldn't compile. Some names stand for less than they suggest: GL_POLYGON_STIPPLE and
    // GL_COLOR_TABLE are on/off flags here, not the pattern or the table. A variable with more
    // than one value must stay out, since a hit in this table settles the count.
    auto pnames = std::to_array<GLenum>({
        GL_CURRENT_INDEX,
        GL_CURRENT_RASTER_INDEX,
        GL_CURRENT_RASTER_POSITION_VALID,
        GL_CURRENT_RASTER_DISTANCE,
        GL_POINT_SMOOTH,
        GL_POINT_SIZE,
        GL_POINT_SIZE_GRANULARITY,
        GL_LINE_SMOOTH,
        GL_LINE_WIDTH,
        GL_LINE_WIDTH_GRANULARITY,
        GL_LINE_STIPPLE,
        GL_LINE_STIPPLE_PATTERN,
        GL_LINE_STIPPLE_REPEAT,
        GL_LIST_MODE,
        GL_MAX_LIST_NESTING,
        GL_LIST_BASE,
        GL_LIST_INDEX,
        GL_POLYGON_SMOOTH,
        GL_POLYGON_STIPPLE,
        GL_EDGE_FLAG,
        GL_CULL_FACE,
        GL_CULL_FACE_MODE,
        GL_FRONT_FACE,
        GL_LIGHTING,
        GL_LIGHT_MODEL_LOCAL_VIEWER,
        GL_LIGHT_MODEL_TWO_SIDE,
        GL_SHADE_MODEL,
        GL_COLOR_MATERIAL_FACE,
        GL_COLOR_MATERIAL_PARAMETER,
        GL_COLOR_MATERIAL,
        GL_FOG,
        GL_FOG_INDEX,
        GL_FOG_DENSITY,
        GL_FOG_START,
        GL_FOG_END,
        GL_FOG_MODE,
        GL_DEPTH_TEST,
        GL_DEPTH_WRITEMASK,
        GL_DEPTH_CLEAR_VALUE,
        GL_DEPTH_FUNC,
        GL_STENCIL_TEST,
        GL_STENCIL_CLEAR_VALUE,
        GL_STENCIL_FUNC,
        GL_STENCIL_VALUE_MASK,
        GL_STENCIL_FAIL,
        GL_STENCIL_PASS_DEPTH_FAIL,
        GL_STENCIL_PASS_DEPTH_PASS,
        GL_STENCIL_REF,
        GL_STENCIL_WRITEMASK,
        GL_MATRIX_MODE,
        GL_NORMALIZE,
        GL_MODELVIEW_STACK_DEPTH,
        GL_PROJECTION_STACK_DEPTH,
        GL_TEXTURE_STACK_DEPTH,
        GL_ATTRIB_STACK_DEPTH,
        GL_CLIENT_ATTRIB_STACK_DEPTH,
        GL_ALPHA_TEST,
        GL_ALPHA_TEST_FUNC,
        GL_ALPHA_TEST_REF,
        GL_DITHER,
        GL_BLEND_DST,
        GL_BLEND_SRC,
        GL_BLEND,
        GL_LOGIC_OP_MODE,
        GL_INDEX_LOGIC_OP,
        GL_COLOR_LOGIC_OP,
        GL_AUX_BUFFERS,
        GL_DRAW_BUFFER,
        GL_READ_BUFFER,
        GL_SCISSOR_TEST,
        GL_INDEX_CLEAR_VALUE,
        GL_INDEX_WRITEMASK,
        GL_INDEX_MODE,
        GL_RGBA_MODE,
        GL_DOUBLEBUFFER,
        GL_STEREO,
        GL_RENDER_MODE,
        GL_PERSPECTIVE_CORRECTION_HINT,
        GL_POINT_SMOOTH_HINT,
        GL_LINE_SMOOTH_HINT,
        GL_POLYGON_SMOOTH_HINT,
        GL_FOG_HINT,
        GL_TEXTURE_GEN_S,
        GL_TEXTURE_GEN_T,
        GL_TEXTURE_GEN_R,
        GL_TEXTURE_GEN_Q,
        GL_PIXEL_MAP_I_TO_I_SIZE,
        GL_PIXEL_MAP_S_TO_S_SIZE,
        GL_PIXEL_MAP_I_TO_R_SIZE,
        GL_PIXEL_MAP_I_TO_G_SIZE,
        GL_PIXEL_MAP_I_TO_B_SIZE,
        GL_PIXEL_MAP_I_TO_A_SIZE,
        GL_PIXEL_MAP_R_TO_R_SIZE,
        GL_PIXEL_MAP_G_TO_G_SIZE,
        GL_PIXEL_MAP_B_TO_B_SIZE,
        GL_PIXEL_MAP_A_TO_A_SIZE,
        GL_UNPACK_SWAP_BYTES,
        GL_UNPACK_LSB_FIRST,
        GL_UNPACK_ROW_LENGTH,
        GL_UNPACK_SKIP_ROWS,
        GL_UNPACK_SKIP_PIXELS,
        GL_UNPACK_ALIGNMENT,
        GL_PACK_SWAP_BYTES,
        GL_PACK_LSB_FIRST,
        GL_PACK_ROW_LENGTH,
        GL_PACK_SKIP_ROWS,
        GL_PACK_SKIP_PIXELS,
        GL_PACK_ALIGNMENT,
        GL_MAP_COLOR,
        GL_MAP_STENCIL,
        GL_INDEX_SHIFT,
        GL_INDEX_OFFSET,
        GL_RED_SCALE,
        GL_RED_BIAS,
        GL_ZOOM_X,
        GL_ZOOM_Y,
        GL_GREEN_SCALE,
        GL_GREEN_BIAS,
        GL_BLUE_SCALE,
        GL_BLUE_BIAS,
        GL_ALPHA_SCALE,
        GL_ALPHA_BIAS,
        GL_DEPTH_SCALE,
        GL_DEPTH_BIAS,
        GL_MAX_EVAL_ORDER,
        GL_MAX_LIGHTS,
        GL_MAX_CLIP_PLANES,
        GL_MAX_TEXTURE_SIZE,
        GL_MAX_PIXEL_MAP_TABLE,
        GL_MAX_ATTRIB_STACK_DEPTH,
        GL_MAX_MODELVIEW_STACK_DEPTH,
        GL_MAX_NAME_STACK_DEPTH,
        GL_MAX_PROJECTION_STACK_DEPTH,
        GL_MAX_TEXTURE_STACK_DEPTH,
        GL_MAX_CLIENT_ATTRIB_STACK_DEPTH,
        GL_SUBPIXEL_BITS,
        GL_INDEX_BITS,
        GL_RED_BITS,
        GL_GREEN_BITS,
        GL_BLUE_BITS,
        GL_ALPHA_BITS,
        GL_DEPTH_BITS,
        GL_STENCIL_BITS,
        GL_ACCUM_RED_BITS,
        GL_ACCUM_GREEN_BITS,
        GL_ACCUM_BLUE_BITS,
        GL_ACCUM_ALPHA_BITS,
        GL_NAME_STACK_DEPTH,
        GL_AUTO_NORMAL,
        GL_MAP1_COLOR_4,
        GL_MAP1_INDEX,
        GL_MAP1_NORMAL,
        GL_MAP1_TEXTURE_COORD_1,
        GL_MAP1_TEXTURE_COORD_2,
        GL_MAP1_TEXTURE_COORD_3,
        GL_MAP1_TEXTURE_COORD_4,
        GL_MAP1_VERTEX_3,
        GL_MAP1_VERTEX_4,
        GL_MAP2_COLOR_4,
        GL_MAP2_INDEX,
        GL_MAP2_NORMAL,
        GL_MAP2_TEXTURE_COORD_1,
        GL_MAP2_TEXTURE_COORD_2,
        GL_MAP2_TEXTURE_COORD_3,
        GL_MAP2_TEXTURE_COORD_4,
        GL_MAP2_VERTEX_3,
        GL_MAP2_VERTEX_4,
        GL_MAP1_GRID_SEGMENTS,
        GL_TEXTURE_1D,
        GL_TEXTURE_2D,
        GL_FEEDBACK_BUFFER_SIZE,
        GL_FEEDBACK_BUFFER_TYPE,
        GL_SELECTION_BUFFER_SIZE,
        GL_POLYGON_OFFSET_UNITS,
        GL_POLYGON_OFFSET_POINT,
        GL_POLYGON_OFFSET_LINE,
        GL_BLEND_EQUATION,
        GL_CONVOLUTION_1D,
        GL_CONVOLUTION_2D,
        GL_SEPARABLE_2D,
        GL_POST_CONVOLUTION_RED_SCALE,
        GL_POST_CONVOLUTION_GREEN_SCALE,
        GL_POST_CONVOLUTION_BLUE_SCALE,
        GL_POST_CONVOLUTION_ALPHA_SCALE,
        GL_POST_CONVOLUTION_RED_BIAS,
        GL_POST_CONVOLUTION_GREEN_BIAS,
        GL_POST_CONVOLUTION_BLUE_BIAS,
        GL_POST_CONVOLUTION_ALPHA_BIAS,
        GL_HISTOGRAM,
        GL_MINMAX,
        GL_POLYGON_OFFSET_FILL,
        GL_POLYGON_OFFSET_FACTOR,
        GL_POLYGON_OFFSET_BIAS_EXT,
        GL_RESCALE_NORMAL,
        GL_TEXTURE_BINDING_1D,
        GL_TEXTURE_BINDING_2D,
        GL_TEXTURE_BINDING_3D,
        GL_PACK_SKIP_IMAGES,
        GL_PACK_IMAGE_HEIGHT,
        GL_UNPACK_SKIP_IMAGES,
        GL_UNPACK_IMAGE_HEIGHT,
        GL_TEXTURE_3D,
        GL_MAX_3D_TEXTURE_SIZE,
        GL_VERTEX_ARRAY,
        GL_NORMAL_ARRAY,
        GL_COLOR_ARRAY,
        GL_INDEX_ARRAY,
        GL_TEXTURE_COORD_ARRAY,
        GL_EDGE_FLAG_ARRAY,
        GL_VERTEX_ARRAY_SIZE,
        GL_VERTEX_ARRAY_TYPE,
        GL_VERTEX_ARRAY_STRIDE,
        GL_NORMAL_ARRAY_TYPE,
        GL_NORMAL_ARRAY_STRIDE,
        GL_COLOR_ARRAY_SIZE,
        GL_COLOR_ARRAY_TYPE,
        GL_COLOR_ARRAY_STRIDE,
        GL_INDEX_ARRAY_TYPE,
        GL_INDEX_ARRAY_STRIDE,
        GL_TEXTURE_COORD_ARRAY_SIZE,
        GL_TEXTURE_COORD_ARRAY_TYPE,
        GL_TEXTURE_COORD_ARRAY_STRIDE,
        GL_EDGE_FLAG_ARRAY_STRIDE,
        GL_DETAIL_TEXTURE_2D_BINDING_SGIS,
        GL_MULTISAMPLE,
        GL_SAMPLE_ALPHA_TO_COVERAGE,
        GL_SAMPLE_ALPHA_TO_ONE,
        GL_SAMPLE_COVERAGE,
        GL_SAMPLE_BUFFERS,
        GL_SAMPLES,
        GL_SAMPLE_COVERAGE_VALUE,
        GL_SAMPLE_COVERAGE_INVERT,
        GL_COLOR_MATRIX_STACK_DEPTH,
        GL_MAX_COLOR_MATRIX_STACK_DEPTH,
        GL_POST_COLOR_MATRIX_RED_SCALE,
        GL_POST_COLOR_MATRIX_GREEN_SCALE,
        GL_POST_COLOR_MATRIX_BLUE_SCALE,
        GL_POST_COLOR_MATRIX_ALPHA_SCALE,
        GL_POST_COLOR_MATRIX_RED_BIAS,
        GL_POST_COLOR_MATRIX_GREEN_BIAS,
        GL_POST_COLOR_MATRIX_BLUE_BIAS,
        GL_POST_COLOR_MATRIX_ALPHA_BIAS,
        GL_TEXTURE_COLOR_TABLE_SGI,
        GL_BLEND_DST_RGB,
        GL_BLEND_SRC_RGB,
        GL_BLEND_DST_ALPHA,
        GL_BLEND_SRC_ALPHA,
        GL_COLOR_TABLE,
        GL_POST_CONVOLUTION_COLOR_TABLE,
        GL_POST_COLOR_MATRIX_COLOR_TABLE,
        GL_MAX_ELEMENTS_VERTICES,
        GL_MAX_ELEMENTS_INDICES,
        GL_POINT_SIZE_MIN,
        GL_POINT_SIZE_MAX,
        GL_POINT_FADE_THRESHOLD_SIZE,
        GL_OCCLUSION_TEST_HP,
        GL_OCCLUSION_TEST_RESULT_HP,
        GL_GENERATE_MIPMAP_HINT,
        GL_ARRAY_ELEMENT_LOCK_FIRST_EXT,
        GL_ARRAY_ELEMENT_LOCK_COUNT_EXT,
        GL_LIGHT_MODEL_COLOR_CONTROL,
        GL_FOG_COORDINATE_SOURCE,
        GL_CURRENT_FOG_COORD,
        GL_FOG_COORDINATE_ARRAY_TYPE,
        GL_FOG_COORDINATE_ARRAY_STRIDE,
        GL_FOG_COORDINATE_ARRAY,
        GL_COLOR_SUM,
        GL_SECONDARY_COLOR_ARRAY_SIZE,
        GL_SECONDARY_COLOR_ARRAY_TYPE,
        GL_SECONDARY_COLOR_ARRAY_STRIDE,
        GL_SECONDARY_COLOR_ARRAY,
        GL_ACTIVE_TEXTURE,
        GL_CLIENT_ACTIVE_TEXTURE,
        GL_MAX_TEXTURE_UNITS,
        GL_TEXTURE_COMPRESSION_HINT,
        GL_TEXTURE_RECTANGLE_NV,
        GL_TEXTURE_BINDING_RECTANGLE_NV,
        GL_MAX_RECTANGLE_TEXTURE_SIZE_NV,
        GL_MAX_TEXTURE_LOD_BIAS,
        GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT,
        GL_TEXTURE_CUBE_MAP,
        GL_TEXTURE_BINDING_CUBE_MAP,
        GL_MAX_CUBE_MAP_TEXTURE_SIZE,
        GL_NUM_COMPRESSED_TEXTURE_FORMATS,
        GL_ARRAY_BUFFER_BINDING,
        GL_ELEMENT_ARRAY_BUFFER_BINDING,
        GL_VERTEX_ARRAY_BUFFER_BINDING,
        GL_NORMAL_ARRAY_BUFFER_BINDING,
        GL_COLOR_ARRAY_BUFFER_BINDING,
        GL_INDEX_ARRAY_BUFFER_BINDING,
        GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING,
        GL_EDGE_FLAG_ARRAY_BUFFER_BINDING,
        GL_SECONDARY_COLOR_ARRAY_BUFFER_BINDING,
        GL_FOG_COORDINATE_ARRAY_BUFFER_BINDING,
    });
    // The binary search needs ascending numbers. Sorting here lets a new name go anywhere in the
    // list above.
    std::ranges::sort(pnames);
    return pnames;
}();

/// The state variables of OpenGL 1.3, the imaging subset and the extensions that the client
/// announces. A list, such as GL_COMPRESSED_TEXTURE_FORMATS, has no count here.
GLint pvglGetFloatv_size(GLenum pname) {
    // A name found here never reaches the switch, so one that stood in both would count as 1. The
    // search takes about nine steps for the few hundred names.
    if (std::ranges::binary_search(kSingleValued, pname)) return 1;
    switch (pname) {
        case GL_POINT_SIZE_RANGE:
        case GL_LINE_WIDTH_RANGE:
        case GL_POLYGON_MODE:
        case GL_DEPTH_RANGE:
        case GL_MAX_VIEWPORT_DIMS:
        case GL_MAP1_GRID_DOMAIN:
        // Segments in u and in v, against the single number of GL_MAP1_GRID_SEGMENTS in the table
        // above.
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
        // The limits u1, u2, v1 and v2; the one-dimensional domain above has just two.
        case GL_MAP2_GRID_DOMAIN:
        case GL_BLEND_COLOR:
        case GL_CURRENT_SECONDARY_COLOR: return 4;
        case GL_MODELVIEW_MATRIX:
        case GL_PROJECTION_MATRIX:
        case GL_TEXTURE_MATRIX:
        case GL_COLOR_MATRIX:
        // Transposing changes the order of the values and not their number. With 16 values a
        // matrix exceeds kMaxParameterCount, which bounds the commands only, so an array of that
        // size can't hold every query's result.
        case GL_TRANSPOSE_MODELVIEW_MATRIX:
        case GL_TRANSPOSE_PROJECTION_MATRIX:
        case GL_TRANSPOSE_TEXTURE_MATRIX:
        case GL_TRANSPOSE_COLOR_MATRIX: return 16;
        default: return 0;
    }
}

}  // namespace qor
