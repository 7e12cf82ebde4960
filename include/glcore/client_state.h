// The state that OpenGL keeps on the client side. The library owns and initialises it; whoever
// renders for the context keeps it up to date, the arrays' buffer bindings included, and draws from
// the arrays that it names at the time of the call.
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace qor {

/// How pixels lie in the application's memory, in one direction.
struct PixelStoreMode {
    bool swapBytes = false;
    bool lsbFirst = false;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    GLint alignment = 4;
    GLint imageHeight = 0;
    GLint skipImages = 0;
    GLint constantData = 0;
};

inline constexpr unsigned kMaxTextureUnits = 8;
inline constexpr unsigned kMaxVertexAttribs = 16;
inline constexpr unsigned kClientArrayCount = 32;

struct ClientArray {
    const void* pointer;      ///< An offset when `bufferBinding` names a buffer object.
    GLint size;               ///< 1 for colour indices, edge flags and the like.
    GLenum type;              ///< GL_UNSIGNED_BYTE for edge flags.
    GLsizei stride;           ///< As the application gave it; 0 means tightly packed.
    GLsizei effectiveStride;  ///< The real distance between two elements.
    GLuint bufferBinding;     ///< A core module with buffer objects keeps it for the recorder.
};

struct ClientArrayState {
    ClientArray vertexArray;
    ClientArray normalArray;
    ClientArray colorArray;
    ClientArray secondaryColorArray;
    ClientArray fogCoordArray;
    ClientArray indexArray;
    uint32_t clientActiveTexture;
    ClientArray texCoordArrays[kMaxTextureUnits];
    ClientArray attribArrays[kMaxVertexAttribs];
    ClientArray edgeFlagArray;
    ClientArray replacementCodeArray;

    /// One bit per array, from the lowest: vertex, normal, colour, index, the texture units, edge
    /// flag, replacement code, the generic attributes, secondary colour, fog coordinate.
    uint64_t enableMask;
    uint64_t bufferObjectMask;
    bool interleavedValid;     ///< Nothing has changed since glInterleavedArrays.
    GLenum interleavedFormat;  ///< The interleaved format that the enabled arrays form, or 0.
    bool layoutChanged;
};

/// What a core module remembers of the buffer objects behind its arrays.
struct CoreArrayCache {
    GLuint bufferBindings[kClientArrayCount];  ///< In the order of the bits of `enableMask`.
    uint64_t bufferMask;
    GLuint bufferObjectName;
    bool bufferObjectFlag;
};

struct ClientAttribEntry;

struct ClientAttribStack {
    static constexpr unsigned kMaxDepth = 32;

    /// A level is allocated by the first push that reaches it, and kept for the next.
    ClientAttribEntry* levels[kMaxDepth];
    unsigned depth;
};

struct ClientState {
    PixelStoreMode packStore;
    PixelStoreMode unpackStore;
    ClientArrayState clientArrays;
    ClientAttribStack clientAttribStack;
    GLenum pendingError;
};

/// Keeps `error` for glGetError unless an earlier one is waiting. Returns `error`.
inline GLenum recordError(ClientState& state, GLenum error) {
    if (state.pendingError == GL_NO_ERROR) state.pendingError = error;
    return error;
}

}  // namespace qor
