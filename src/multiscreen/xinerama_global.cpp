#include "multiscreen/xinerama_global.h"

#include "base/heap.h"

namespace qor {

XineramaGlobal* oglCreateXineramaGlobal(const GlxClientContext& head) {
    HeapPtr<XineramaGlobal> shared = allocate<XineramaGlobal>();
    if (!shared) return nullptr;
    shared->sharedNames = head.sharedNames;
    return shared.release();
}

void oglDestroyXineramaGlobal(GlxClientContext& head) { std::free(head.xineramaGlobal); }

bool openList(XineramaGlobal& shared, GLuint list, GLenum mode) {
    const bool knownMode = mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE;
    if (list == 0 || !knownMode || shared.listMode != 0) return false;
    shared.listName = list;
    shared.listMode = mode;
    return true;
}

}  // namespace qor
