// The rendering context, and the part of a client record that a core module sees.
#pragma once

#include <cstdint>

#include "glcore/client_state.h"
#include "glcore/slots.h"

namespace qor {

struct CompressedGeomState;

/// Where commands go: a pair of tables and the handle that their functions receive. Every client
/// record begins with one, whose tables a core module fills in `createContext`.
struct GlxContextHeader {
    OglContext* renderContext;
    const ProcTable* procTable;
    const PrimTable* primTable;
};

/// Calls one command of a context with that context's own handle.
template <auto Slot, typename... Args>
ResultOf<Slot> callSlot(const GlxContextHeader& context, Args... args) {
    return slotOf<Slot>(context)(context.renderContext, args...);
}

/// What a rendering context draws into, as far as a worker thread needs to know.
struct DrawTarget {
    void (*swapTarget)(const DrawTarget* target, OglContext* gc);
};

// OglContext::extensionBits
inline constexpr uint32_t kTriangleListExtension = 0x8;
inline constexpr uint32_t kMultitextureExtension = 0x2000;

// OglContext::arrayAvailability
inline constexpr uint32_t kAttribArraysAvailable = 0x4 | 0x80;  // either bit
inline constexpr uint32_t kSecondaryColorArrayAvailable = 0x400;
inline constexpr uint32_t kFogCoordArrayAvailable = 0x1000;

/// The handle that every slot function receives first. A core module derives its own context from
/// it and keeps these fields; for an indirect context the library does.
struct OglContext {
    const PrimTable* primTable;
    const ProcTable* procTable;

    /// The client record that was handed to `createContext`.
    GlxContextHeader* glxContext;
    /// The client state that was handed to `createContext`.
    ClientState* clientState;
    DrawTarget* drawTarget;

    uint32_t extensionBits;
    uint32_t arrayAvailability;
    uint32_t textureUnitCount;
    uint32_t attribPointerLimit;
    uint32_t attribEnableLimit;
    bool inBeginEnd;
    CoreArrayCache* coreArrayCache;

    CompressedGeomState* compressedGeomState;
    /// The answers to the three device queries of the geometry-compression extension.
    GLint compressedGeomValues[3];
    /// The device's geometry-compression version as text. May be null, and may return null.
    const char* (*deviceGeomVersion)(OglContext* gc);

    // One screen of a multi-screen context.
    bool execFlag;    ///< It executes rendering commands.
    bool activeFlag;  ///< The drawable is visible on it.
    bool copyRead;    ///< The pixels being read are the source of a copy.
    int16_t chainPosition;
};

/// Records `error` in the client state behind a slot function's handle, and returns it.
inline GLenum recordError(const OglContext* gc, GLenum error) {
    return recordError(*gc->clientState, error);
}

}  // namespace qor
