/*
 * Generates names by asking the primary and, while no other context shares them, notes them in the
 * registries, from which isDefined() can then answer.
 */
#include "multiscreen/record/name_recorders.h"

#include <algorithm>

#include "multiscreen/record/query_recorders.h"

namespace qor {
namespace {

bool hasNamesToItself(const OglContext* gc) { return !recordOf(gc).xineramaGlobal->sharedNames; }

template <auto Slot>
GLboolean isDefined(OglContext* gc, const XiIdRange* registry, GLuint name) {
    if (hasNamesToItself(gc) && xiIsIdDefined(registry, name)) return GL_TRUE;
    return xiPut_Query<Slot>(gc, name);
}

}  // namespace

GLuint xiPut_GenLists(OglContext* gc, GLsizei range) {
    const GLuint first = xiPut_Query<&ProcTable::GenLists>(gc, range);
    // A failed call returns 0, which xiMarkIdUsed() ignores. A result of 5 for a range of 3 notes
    // the names 5 to 7.
    if (hasNamesToItself(gc)) xiMarkIdUsed(recorderOf(gc).listNameRegistry, first, range);
    return first;
}

GLboolean xiPut_IsList(OglContext* gc, GLuint list) {
    return isDefined<&ProcTable::IsList>(gc, recorderOf(gc).listNameRegistry, list);
}

void xiPut_GenTextures(OglContext* gc, GLsizei n, GLuint* textures) {
    // A call that fails writes nothing, and what was there before must not pass for names.
    std::fill_n(textures, n, 0);
    xiPut_Query<&ProcTable::GenTextures>(gc, n, textures);
    if (!hasNamesToItself(gc)) return;
    // The names of one call need not be consecutive, so each is marked alone. Neighbours merge
    // into one range, and zeros are ignored.
    for (GLsizei i = 0; i < n; ++i) xiMarkIdUsed(recorderOf(gc).textureNameRegistry, textures[i]);
}

GLboolean xiPut_IsTexture(OglContext* gc, GLuint texture) {
    return isDefined<&ProcTable::IsTexture>(gc, recorderOf(gc).textureNameRegistry, texture);
}

}  // namespace qor
