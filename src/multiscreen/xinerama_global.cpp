#include "multiscreen/xinerama_global.h"

#include <cstdlib>
#include <memory>

#include "multiscreen/record/recording_threads.h"

namespace qor {

XineramaGlobal* oglCreateXineramaGlobal(const GlxClientContext& head) {
    // The command stream keeps its threads on separate cache lines.
    void* block = std::aligned_alloc(alignof(XineramaGlobal), sizeof(XineramaGlobal));
    if (!block) return nullptr;
    auto* shared = new (block) XineramaGlobal();
    shared->sharedNames = head.sharedNames;
    return shared;
}

void oglDestroyXineramaGlobal(GlxClientContext& head) {
    if (!head.xineramaGlobal) return;
    if (head.threadState == ThreadState::Running) xiPut_Exit(head);
    std::destroy_at(head.xineramaGlobal);
    std::free(head.xineramaGlobal);
}

bool openList(const GlxClientContext& head, GLuint list, GLenum mode) {
    XineramaGlobal& shared = *head.xineramaGlobal;
    const bool knownMode = mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE;
    // Inside a primitive, the screens that were suspended would miss its glEnd.
    const bool insidePrimitive = head.primaryScreenContext->renderContext->inBeginEnd;
    if (list == 0 || !knownMode || shared.listMode != 0 || insidePrimitive) return false;
    shared.listName = list;
    shared.listMode = mode;
    return true;
}

}  // namespace qor
