/*
 * Passes the buffer object commands on to the server and keeps mapped buffers as copies on the
 * client. Mapping fetches the contents into a heap block, which the context's MapBufferTable then
 * holds; unmapping takes the block out again, sends its data unless the mapping was read-only, and
 * frees it. The binding of a target is not remembered here: bufferBoundTo asks for it each time,
 * and the answer selects the table slot.
 */
#include "indirect/arrays/buffer_objects.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/heap.h"
#include "indirect/map_buffer_table.h"
#include "indirect/name_lists.h"
#include "indirect/single_request.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

constexpr SingleOpcode kBindBuffer = vendorPrivate(0x809);
constexpr SingleOpcode kDeleteBuffers = vendorPrivate(0x80A);
constexpr SingleOpcode kGenBuffers = vendorPrivateWithReply(0x80B);
constexpr SingleOpcode kMapBuffer = vendorPrivateWithReply(0x80C);
constexpr SingleOpcode kIsBuffer = vendorPrivateWithReply(0x80D);
constexpr SingleOpcode kGetBufferSubData = vendorPrivateWithReply(0x80E);
constexpr SingleOpcode kGetBufferParameteriv = vendorPrivateWithReply(0x80F);
constexpr SingleOpcode kGetIndicesArray = vendorPrivateWithReply(0x810);

// These go through sendVariableCommand, since each carries buffer contents of varying length. No
// reply is read for them.
constexpr RenderOpcode kBufferData = 0x4020;
constexpr RenderOpcode kBufferSubData = 0x4021;
constexpr RenderOpcode kUnmapBuffer = 0x4022;

/// Records GL_INVALID_VALUE if so.
bool refusesNegative(OglContext* gc, GLsizeiptrARB count) {
    if (count < 0) recordError(gc, GL_INVALID_VALUE);
    return count < 0;
}

/// Empty when `target` is not one.
std::optional<GLuint> bufferBoundTo(OglContext* gc, GLenum target) {
    switch (target) {
        case GL_ARRAY_BUFFER: return boundBuffer(gc, GL_ARRAY_BUFFER_BINDING);
        case GL_ELEMENT_ARRAY_BUFFER: return boundBuffer(gc, GL_ELEMENT_ARRAY_BUFFER_BINDING);
        default: return std::nullopt;
    }
}

GLint parameterOf(OglContext* gc, GLenum target, GLenum pname) {
    // Stays 0 if the query writes nothing.
    GLint value = 0;
    cglxiGetBufferParameterivARB(gc, target, pname, &value);
    return value;
}

/// Null when the buffer's slot holds no copy.
MapBufferTable::Slot* mappingOf(OglContext* gc, GLuint buffer) {
    // The table is null until the first mapping that succeeds, so that case has to be tested
    // before any slot is looked up.
    MapBufferTable* table = recordOf(gc).mapBufferTable;
    return table && table->slotOf(buffer).copy ? &table->slotOf(buffer) : nullptr;
}

struct BufferContents {
    HeapPtr<std::byte[]> copy;
    std::size_t size = 0;
};

// Makes the server map the buffer and copies what it sends. `copy` is null if the reply is empty
// or cut short, or if memory runs out, so callers need to test only that.
BufferContents fetchContents(OglContext* gc, GLenum target, GLenum access) {
    SingleRequest request(gc, kMapBuffer, {target, access});
    Reply reply = request.awaitReply();
    const std::size_t size = reply.fields<SingleReply>().count;
    // The count comes from the server, so it is held against what the reply really contains before
    // anything is allocated: a count of 4096 with 1000 bytes left is refused.
    if (size == 0 || size > reply.remaining()) return {};

    HeapPtr<std::byte[]> copy = allocateBytes(size);
    if (!copy || !reply.read(WritableBytes(copy.get(), size))) return {};
    return {std::move(copy), size};
}

void reportMappingConflict() {
    // The place is part of a fixed text.
    constexpr int kLine = 141;
    std::fprintf(stderr, "%s file: %s, line: %d\n", "libGL: Map/Unmap hash table conflict!",
                 "vendorpriv", kLine);
}

}  // namespace

GLuint boundBuffer(OglContext* gc, GLenum binding) {
    // 0 is GL's name for no buffer, so on other servers every array counts as lying in client
    // memory.
    return recordOf(gc).server.isQor ? askInteger(gc, binding) : 0;
}

GLsizei cglxiGetIndicesArrayQOR(OglContext* gc, GLuint buffer, GLsizei count, GLenum type,
                                GLint offset, GLuint* indices) {
    constexpr Word kUnused = 0;
    return static_cast<GLsizei>(
        askValues(gc, kGetIndicesArray, {buffer, count, type, offset, kUnused}, indices, count));
}

void cglxiBindBufferARB(OglContext* gc, GLenum target, GLuint buffer) {
    sendSingle(gc, kBindBuffer, {target, buffer});
}

void cglxiDeleteBuffersARB(OglContext* gc, GLsizei n, const GLuint* buffers) {
    if (!refusesNegative(gc, n)) deleteNames(gc, kDeleteBuffers, n, buffers);
}

void cglxiGenBuffersARB(OglContext* gc, GLsizei n, GLuint* buffers) {
    if (!refusesNegative(gc, n)) generateNames(gc, kGenBuffers, n, buffers);
}

GLboolean cglxiIsBufferARB(OglContext* gc, GLuint buffer) {
    return static_cast<GLboolean>(askResult(gc, kIsBuffer, {buffer}));
}

void cglxiBufferDataARB(OglContext* gc, GLenum target, GLsizeiptrARB size, const void* data,
                        GLenum usage) {
    if (refusesNegative(gc, size)) return;
    sendVariableCommand(gc, kBufferData, commandFields(target, Word(size), usage),
                        data ? CommandData::at(data, size) : CommandData::zeros(size));
}

void cglxiBufferSubDataARB(OglContext* gc, GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                           const void* data) {
    if (refusesNegative(gc, size)) return;
    // In this command the size goes before the offset, the reverse of the parameters;
    // kGetBufferSubData below takes the offset first.
    sendVariableCommand(gc, kBufferSubData, commandFields(target, Word(size), Word(offset)),
                        CommandData::at(data, size));
}

void cglxiGetBufferSubDataARB(OglContext* gc, GLenum target, GLintptrARB offset, GLsizeiptrARB size,
                              void* data) {
    SingleRequest request(gc, kGetBufferSubData, {target, offset, size});
    Reply reply = request.awaitReply();
    // The request goes out whatever the size is, but a negative one must not reach the read as a
    // byte count.
    if (size > 0) static_cast<void>(reply.read(writableBytesAt(data, size)));
}

void cglxiGetBufferParameterivARB(OglContext* gc, GLenum target, GLenum pname, GLint* value) {
    askValues(gc, kGetBufferParameteriv, {target, pname}, value, 1);
}

void* cglxiMapBufferARB(OglContext* gc, GLenum target, GLenum access) {
    // Until release() below, `contents` owns the block, so each early return frees it.
    BufferContents contents = fetchContents(gc, target, access);
    if (!contents.copy) return nullptr;
    const std::optional<GLuint> buffer = bufferBoundTo(gc, target);
    if (!buffer) return nullptr;
    // An occupied slot must not be overwritten: it holds the only owning pointer to its block, and
    // the program may still be using that block.
    if (mappingOf(gc, *buffer)) {
        reportMappingConflict();
        return nullptr;
    }

    // A reference to the pointer in the context's record, so that a table created here stays with
    // the context for later calls.
    MapBufferTable*& table = recordOf(gc).mapBufferTable;
    if (!table) table = allocate<MapBufferTable>().release();
    if (!table) return nullptr;
    MapBufferTable::Slot& slot = table->slotOf(*buffer);
    // From here on the slot owns the block through a plain pointer, until cglxiUnmapBufferARB
    // takes it back. The size kept is that of the data fetched, not one asked for later.
    slot = {contents.copy.release(), contents.size};
    return slot.copy;
}

GLboolean cglxiUnmapBufferARB(OglContext* gc, GLenum target) {
    const std::optional<GLuint> buffer = bufferBoundTo(gc, target);
    if (!buffer) {
        recordError(gc, GL_INVALID_ENUM);
        return GL_FALSE;
    }
    // The cast keeps sizes of 2 GiB and more intact: 3 GiB arrives as the GLint -1073741824 and
    // becomes 3221225472 again, where widening it directly would extend the sign.
    const auto bufferSize = static_cast<GLuint>(parameterOf(gc, target, GL_BUFFER_SIZE));
    const bool readOnly = parameterOf(gc, target, GL_BUFFER_ACCESS) == GL_READ_ONLY;
    MapBufferTable::Slot* mapping = mappingOf(gc, *buffer);
    // Returning here leaves the slot as it is, so without a current display the copy stays mapped.
    if (!mapping || !recordOf(gc).currentDisplay) return GL_FALSE;

    // The copy may be shorter than the server now says the buffer is.
    const std::size_t size = readOnly ? 0 : std::min<std::size_t>(bufferSize, mapping->size);
    // Empties the slot and takes the block back, which is then freed on return, after its data has
    // been sent. `mapping->size` has to be read before this, as the exchange clears it. If the
    // server says 4096 and the copy has 1000 bytes, 1000 are sent.
    const HeapPtr<std::byte[]> copy(std::exchange(*mapping, {}).copy);
    // Sent even with a size of 0, since a read-only mapping has to end on the server as well.
    return sendVariableCommand(gc, kUnmapBuffer, commandFields(target, Word(size)),
                               CommandData::at(copy.get(), size));
}

// Answers from the client's own table; only the binding is asked of the server. The result is
// cleared first, so every error, and a buffer that is not mapped, leaves null.
void cglxiGetBufferPointervARB(OglContext* gc, GLenum target, GLenum pname, void** pointer) {
    *pointer = nullptr;
    const std::optional<GLuint> buffer = bufferBoundTo(gc, target);
    if (!buffer || pname != GL_BUFFER_MAP_POINTER) {
        recordError(gc, GL_INVALID_ENUM);
    } else if (*buffer == 0) {
        // On a server other than Qor's both valid targets end up here, because boundBuffer gives 0
        // there.
        recordError(gc, GL_INVALID_OPERATION);
    } else if (const MapBufferTable::Slot* mapping = mappingOf(gc, *buffer)) {
        *pointer = mapping->copy;
    }
}

}  // namespace qor
