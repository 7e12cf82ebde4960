/*
 * Applies the client array operations to a context's own array state, within what its renderer
 * supports. The pointer and enable functions hand the change to the matching __glX function and
 * pass the outcome through recordError. Enabling and disabling share one helper for named arrays
 * and one for generic attributes, with the rule to apply as a parameter. glxcommonBindArrayQOR is
 * built from these entry points and also notes the buffer in the context's coreArrayCache, which
 * the last two functions update too.
 */
#include "state/context_arrays.h"

#include <algorithm>

#include "state/interleaved_formats.h"

namespace qor {
namespace {

bool isAvailable(const OglContext* gc, ArrayId id) {
    switch (kindOf(id)) {
        case ArrayId::ReplacementCode: return gc->extensionBits & kTriangleListExtension;
        case ArrayId::SecondaryColor: return gc->arrayAvailability & kSecondaryColorArrayAvailable;
        case ArrayId::FogCoord: return gc->arrayAvailability & kFogCoordArrayAvailable;
        case ArrayId::Attrib: return gc->arrayAvailability & kAttribArraysAvailable;
        default: return true;
    }
}

using EnableRule = GLenum (*)(ClientArrayState&, GLuint);

GLenum changeArrayEnable(OglContext* gc, GLenum array, EnableRule change) {
    const std::optional<ArrayId> id = arrayNamed(arraysOf(gc), array);
    // The name is resolved first because isAvailable() needs the array's id. A name that stands
    // for no array and an array that the renderer lacks both give GL_INVALID_ENUM, and the rule is
    // not run.
    return recordError(gc,
                       id && isAvailable(gc, *id) ? change(arraysOf(gc), array) : GL_INVALID_ENUM);
}

GLenum changeAttribEnable(OglContext* gc, GLuint index, EnableRule change) {
    // Missing support is reported ahead of a bad index, so without attribute arrays even index 0
    // gives GL_INVALID_ENUM.
    if (!isAvailable(gc, ArrayId::Attrib)) return recordError(gc, GL_INVALID_ENUM);
    if (index >= gc->attribEnableLimit) return recordError(gc, GL_INVALID_VALUE);
    return recordError(gc, change(arraysOf(gc), index));
}

/// The inverse of identifierOf(), for every array but the generic attributes.
std::optional<ArrayId> arrayIdentifiedBy(GLenum identifier) {
    for (unsigned position = 0; position < kClientArrayCount; ++position) {
        const auto id = static_cast<ArrayId>(position);
        if (kindOf(id) != ArrayId::Attrib && identifierOf(id) == identifier) return id;
    }
    return std::nullopt;
}

}  // namespace

GLenum glxcommonPointer(OglContext* gc, ArrayId kind, PointerArguments arguments) {
    if (kind == ArrayId::ReplacementCode && !isAvailable(gc, kind)) {
        return recordError(gc, GL_INVALID_ENUM);
    }
    return recordError(gc, __glXPointer(arraysOf(gc), kind, arguments));
}

GLenum glxcommonVertexAttribPointerARB(OglContext* gc, GLuint index, GLint size, GLenum type,
                                       GLboolean normalized, GLsizei stride, const void* pointer) {
    return recordError(gc, __glXVertexAttribPointer(gc, arraysOf(gc), index, size, type, normalized,
                                                    stride, pointer));
}

GLenum glxcommonInterleavedArrays(OglContext* gc, GLenum format, GLsizei stride,
                                  const void* pointer, GLuint buffer) {
    const InterleavedFormat* layout = findInterleavedFormat(format);
    // An unknown format has no layout, so it passes this check and is left to
    // __glXInterleavedArrays.
    const bool hasCodes = layout && (layout->arrays & bitOf(ArrayId::ReplacementCode));
    if (hasCodes && !isAvailable(gc, ArrayId::ReplacementCode))
        return recordError(gc, GL_INVALID_ENUM);
    return recordError(gc, __glXInterleavedArrays(arraysOf(gc), format, stride, pointer, buffer));
}

GLenum glxcommonEnableClientState(OglContext* gc, GLenum array) {
    return changeArrayEnable(gc, array, __glXEnableClientState);
}

GLenum glxcommonDisableClientState(OglContext* gc, GLenum array) {
    return changeArrayEnable(gc, array, __glXDisableClientState);
}

GLenum glxcommonEnableVertexAttribArrayARB(OglContext* gc, GLuint index) {
    return changeAttribEnable(gc, index, __glXEnableVertexAttribArray);
}

GLenum glxcommonDisableVertexAttribArrayARB(OglContext* gc, GLuint index) {
    return changeAttribEnable(gc, index, __glXDisableVertexAttribArray);
}

GLenum glxcommonClientActiveTexture(OglContext* gc, GLenum texture) {
    // The subtraction is unsigned, so an enumerant below GL_TEXTURE0 wraps to a huge unit and
    // fails the range test, as one past the last unit does.
    const GLenum unit = texture - GL_TEXTURE0;
    const bool exists = (gc->extensionBits & kMultitextureExtension) &&
                        unit < std::min(gc->textureUnitCount, kMaxTextureUnits);
    if (!exists) return recordError(gc, GL_INVALID_ENUM);
    arraysOf(gc).clientActiveTexture = unit;
    return GL_NO_ERROR;
}

void glxcommonBindArrayQOR(OglContext* gc, GLenum array, GLuint buffer, GLintptrARB offset,
                           GLenum type, GLint size, GLsizei stride) {
    const std::optional<ArrayId> id = arrayIdentifiedBy(array);
    if (!id) return;

    const ArrayId kind = kindOf(*id);
    // The pointer and enable calls below name only the kind, so the unit has to be made active
    // first. It stays active afterwards.
    if (kind == ArrayId::TexCoord) glxcommonClientActiveTexture(gc, GL_TEXTURE0 + numberOf(*id));
    // Whatever type the caller passed is replaced by the one under which the element emitter files
    // its EdgeFlag command.
    if (kind == ArrayId::EdgeFlag) type = GL_UNSIGNED_BYTE;
    glxcommonPointer(gc, kind, {size, type, stride, reinterpret_cast<const void*>(offset)});
    glxcommonEnableClientState(gc, identifierOf(kind));

    gc->coreArrayCache->bufferBindings[positionOf(*id)] = buffer;
    gc->coreArrayCache->bufferMask |= bitOf(*id);
}

// Only the noted buffers and their mask are cleared: the client arrays keep their pointers and
// enables, and the buffer object's name and flag stay.
void glxcommonResetCachedState(OglContext* gc) {
    std::ranges::fill(gc->coreArrayCache->bufferBindings, 0);
    gc->coreArrayCache->bufferMask = 0;
}

void glxcommonSetBufObjState(OglContext* gc, GLuint name, bool flag) {
    gc->coreArrayCache->bufferObjectName = name;
    gc->coreArrayCache->bufferObjectFlag = flag;
}

}  // namespace qor
