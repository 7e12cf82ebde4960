// The two dispatch tables. Every GL command reaches its implementation through one slot of one of
// them, and a core module fills tables of exactly this layout.
//
// Both come from a list with one row per slot:
//
//     GL_COMMAND(entry, name, result, (parameters), (arguments))
//
// where `entry` says how an application gets to the slot:
//
//     Exported   through the exported function gl<name>
//     Vectored   through gl<name>, which passes the GLX function vector first
//     Special    through an exported function whose arguments differ from the slot's
//     Local      not at all; gl<name> exists but is not exported
//     Internal   not at all; only the library calls the slot
//     Reserved   not at all; the slot carries no command
#pragma once

#include <GL/gl.h>

#include <cstddef>

/// The parameter or argument list `(...)` of a row, behind one leading item.
#define GL_AFTER(first, list) (first GL_AFTER_ITEMS list)
#define GL_AFTER_ITEMS(...) __VA_OPT__(, ) __VA_ARGS__

namespace qor {

struct OglContext;

#define GL_COMMAND(entry, name, result, parameters, arguments) \
    result(*name) GL_AFTER(OglContext*, parameters);

/// Every command but the per-vertex ones.
struct ProcTable {
#include "glcore/proc_commands.def"
};

/// The per-vertex commands.
struct PrimTable {
#include "glcore/prim_commands.def"
};

#undef GL_COMMAND

inline constexpr std::size_t kProcSlotCount = 415;
inline constexpr std::size_t kPrimSlotCount = 274;

static_assert(sizeof(ProcTable) == kProcSlotCount * sizeof(void*));
static_assert(sizeof(PrimTable) == kPrimSlotCount * sizeof(void*));

// Core modules are built apart from the library, so no slot may ever move.
static_assert(offsetof(ProcTable, BeginPoints) == 1 * sizeof(void*));
static_assert(offsetof(ProcTable, GenLists) == 13 * sizeof(void*));
static_assert(offsetof(ProcTable, PolygonOffset) == 111 * sizeof(void*));
static_assert(offsetof(ProcTable, Finish) == 224 * sizeof(void*));
static_assert(offsetof(ProcTable, GetError) == 256 * sizeof(void*));
static_assert(offsetof(ProcTable, VideoResizeQOR) == 324 * sizeof(void*));
static_assert(offsetof(PrimTable, Color4ubVertex2fQOR) == 108 * sizeof(void*));
static_assert(offsetof(PrimTable, EdgeFlag) == 166 * sizeof(void*));
static_assert(offsetof(PrimTable, ArrayElementServerQOR) == 217 * sizeof(void*));

/// The Begin slots, by primitive index. Each is called with that index in place of the mode.
inline constexpr decltype(&ProcTable::BeginPoints) kBeginSlots[] = {
    &ProcTable::BeginPoints,      &ProcTable::BeginLines,        &ProcTable::BeginLineLoop,
    &ProcTable::BeginLineStrip,   &ProcTable::BeginTriangles,    &ProcTable::BeginTriangleStrip,
    &ProcTable::BeginTriangleFan, &ProcTable::BeginQuads,        &ProcTable::BeginQuadStrip,
    &ProcTable::BeginPolygon,     &ProcTable::BeginTriangleList, &ProcTable::BeginInvalid,
};

inline constexpr GLuint kTriangleListIndex = 10;
inline constexpr GLuint kInvalidPrimitiveIndex = 11;

constexpr GLuint primitiveIndexOf(GLenum mode) {
    if (mode <= GL_POLYGON) return mode;
    return mode == GL_TRIANGLE_LIST_QOR ? kTriangleListIndex : kInvalidPrimitiveIndex;
}

constexpr GLenum primitiveModeOf(GLuint index) {
    return index == kTriangleListIndex ? GL_TRIANGLE_LIST_QOR : index;
}

}  // namespace qor
