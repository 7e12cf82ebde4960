/*
 * Sets up and takes down the rendering contexts behind a direct context. With several screens,
 * sharing is prepared before the first core context is created, and the chain for the screens is
 * built after it.
 */
#include "glx/contexts/direct_context.h"

#include "glx/contexts/direct_make_current.h"
#include "glx/contexts/screen_chain.h"
#include "multiscreen/screen_binding.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

DirectCreation initDirectContext(GlxDisplayPrivate& display, GlxClientContext& context) {
    context.makeCurrentMethod = cglxdMakeCurrent;
    if (context.multiScreen) prepareSharing(context);
    const DirectCreation outcome = cglxdCreateContext(
        display, *context.fbConfig, context.shareContext, context, context.renderType);
    if (outcome != DirectCreation::Created || !context.multiScreen) return outcome;
    // The first core context exists by now. On failure it's left to the caller, whose ContextPtr
    // ends in shutDownDirectContext().
    return buildScreenChain(display, context) ? outcome : DirectCreation::Failed;
}

void shutDownDirectContext(GlxClientContext& head) {
    head.route = &head;
    // Workers are detached before anything that they might use is destroyed.
    detachWorkers(head);
    oglDestroyXineramaGlobal(head);
    for (GlxClientContext& screen : screensOf(head)) {
        screen.xineramaGlobal = nullptr;
        // Each screen in turn is the head of what is left.
        if (&screen != &head && screen.renderContext) {
            screen.screenRecord->unlinkScreenContext(screen.renderContext, screen.renderContext);
        }
        destroyCoreContext(screen);
    }
}

}  // namespace qor
