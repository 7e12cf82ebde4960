/*
 * Set-up stores the make-current method, then returns the outcome of cglxdCreateContext unchanged.
 * Shutdown destroys the core context of each screen in the chain.
 */
#include "glx/direct_context.h"

#include "glx/direct_make_current.h"

namespace qor {

DirectCreation initDirectContext(GlxDisplayPrivate& display, GlxClientContext& context) {
    context.makeCurrentMethod = cglxdMakeCurrent;
    return cglxdCreateContext(display, *context.fbConfig, context.shareContext, context,
                              context.renderType);
}

void shutDownDirectContext(GlxClientContext& head) {
    head.route = &head;
    for (GlxClientContext& screen : screensOf(head)) destroyCoreContext(screen);
}

}  // namespace qor
