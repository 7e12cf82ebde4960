/*
 * Builds a context's client record and takes it apart again. A new record points to itself as
 * route, master and primary screen until a chain is built on it. Freeing shuts down the rendering
 * side first, while the whole chain still stands, and then frees the records one by one.
 */
#include "glx/contexts/context_record.h"

#include <cstdlib>

#include "base/heap.h"
#include "glx/contexts/context_list.h"
#include "glx/contexts/direct_context.h"
#include "indirect/rendering_record.h"
#include "multiscreen/private_blocks.h"
#include "state/attrib_stack.h"
#include "state/client_arrays.h"
#include "wire/render_buffer.h"
#include "wire/request.h"

namespace qor {

ContextPtr cglxAllocateContext(const GlxDisplayPrivate& display, bool direct) {
    ContextPtr context(allocate<GlxClientContext>().release());
    // A failure here already runs ContextPtr's deleter, so __glXFreeContext() must cope with a
    // record that has none of the fields below.
    if (!context || !allocateRenderBuffer(*context, display.display)) return nullptr;

    context->route = context.get();
    context->masterContext = context.get();
    context->primaryScreenContext = context.get();
    context->createDisplay = display.display;
    context->glxMajorOpcode = display.majorOpcode;
    context->server = {display.isQorServer, display.serverMinorVersion};
    context->contextXid = allocateXid(display.display);
    context->isDirect = direct;
    context->renderMode = GL_RENDER;
    context->multiScreen = display.multiScreenActive;
    context->screenCount = display.screenCount;
    glxcommonInitVertexArrayState(context->clientState);
    return context;
}

void __glXFreeContext(GlxClientContext* head) {
    if (head->isDirect) {
        shutDownDirectContext(*head);
    } else {
        destroyRenderingRecord(*head);
    }
    for (GlxClientContext& record : screensOf(*head)) {
        freePrivateBlocks(record.privateFeedbackBuffer);
        __glXFreeAttributeState(record.clientState);
        freeRenderBuffer(record);
        std::free(&record);
    }
}

void freeDestroyedContext(GlxClientContext& head) {
    // Unlinked first, so that no walk of the list meets freed memory.
    removeFromContextList(head);
    __glXFreeContext(&head);
}

}  // namespace qor
