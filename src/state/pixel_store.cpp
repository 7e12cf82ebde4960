/*
 * Sets one pixel store mode in a context's client state. Both entry points turn their parameter
 * into a flag and a number, and storeMode takes the form that fits the mode named. An unknown name
 * or a refused number records a GL error and leaves the modes as they were.
 */
#include "state/pixel_store.h"

#include <climits>

#include "glcore/client_state.h"
#include "glcore/ogl_context.h"

namespace qor {
namespace {

bool* findFlag(ClientState& state, GLenum pname) {
    switch (pname) {
        case GL_PACK_SWAP_BYTES: return &state.packStore.swapBytes;
        case GL_PACK_LSB_FIRST: return &state.packStore.lsbFirst;
        case GL_UNPACK_SWAP_BYTES: return &state.unpackStore.swapBytes;
        case GL_UNPACK_LSB_FIRST: return &state.unpackStore.lsbFirst;
        default: return nullptr;
    }
}

GLint* findNumber(ClientState& state, GLenum pname) {
    switch (pname) {
        case GL_PACK_ROW_LENGTH: return &state.packStore.rowLength;
        case GL_PACK_SKIP_ROWS: return &state.packStore.skipRows;
        case GL_PACK_SKIP_PIXELS: return &state.packStore.skipPixels;
        case GL_PACK_ALIGNMENT: return &state.packStore.alignment;
        case GL_PACK_IMAGE_HEIGHT: return &state.packStore.imageHeight;
        case GL_PACK_SKIP_IMAGES: return &state.packStore.skipImages;
        case GL_UNPACK_ROW_LENGTH: return &state.unpackStore.rowLength;
        case GL_UNPACK_SKIP_ROWS: return &state.unpackStore.skipRows;
        case GL_UNPACK_SKIP_PIXELS: return &state.unpackStore.skipPixels;
        case GL_UNPACK_ALIGNMENT: return &state.unpackStore.alignment;
        case GL_UNPACK_IMAGE_HEIGHT: return &state.unpackStore.imageHeight;
        case GL_UNPACK_SKIP_IMAGES: return &state.unpackStore.skipImages;
        case GL_UNPACK_CONSTANT_DATA_QORX: return &state.unpackStore.constantData;
        default: return nullptr;
    }
}

bool isValid(GLenum pname, GLint number) {
    // Only the alignments have a fixed set of values; the other numbers may be zero.
    if (pname != GL_PACK_ALIGNMENT && pname != GL_UNPACK_ALIGNMENT) return number >= 0;
    return number == 1 || number == 2 || number == 4 || number == 8;
}

/// Both entry points pass their parameter in both forms, because 0.25 is true but rounds to 0.
void storeMode(ClientState& state, GLenum pname, bool asFlag, GLint asNumber) {
    // Flags come first and take any parameter, so only numbers can end in GL_INVALID_VALUE.
    if (bool* flag = findFlag(state, pname)) {
        *flag = asFlag;
    } else if (GLint* number = findNumber(state, pname); !number) {
        recordError(state, GL_INVALID_ENUM);
    } else if (!isValid(pname, asNumber)) {
        recordError(state, GL_INVALID_VALUE);
    } else {
        *number = asNumber;
    }
}

/// Negative for what no mode accepts, NaN included.
GLint rounded(GLfloat param) {
    // The literal makes the sum a double, which keeps the half: in float, 8388609 + 0.5 would give
    // 8388610.
    const double shifted = param + 0.5;
    // The cast truncates, so 3.6 becomes 4.1 and then 4. It is undefined beyond GLint, hence the
    // upper bound: 2147483648 gives -1, which isValid refuses for every number.
    return shifted > -1 && shifted <= INT_MAX ? static_cast<GLint>(shifted) : -1;
}

}  // namespace

void cglxiPixelStorei(OglContext* gc, GLenum pname, GLint param) {
    storeMode(*gc->clientState, pname, param != 0, param);
}

void cglxiPixelStoref(OglContext* gc, GLenum pname, GLfloat param) {
    storeMode(*gc->clientState, pname, param != 0, rounded(param));
}

}  // namespace qor
