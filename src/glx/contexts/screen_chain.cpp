#include "glx/contexts/screen_chain.h"

#include "context/current_context.h"
#include "direct/config_search.h"
#include "direct/core_context.h"
#include "glx/contexts/context_record.h"
#include "glx/threads/threads.h"
#include "multiscreen/dispatch_mode.h"
#include "multiscreen/xinerama_global.h"

namespace qor {
namespace {

/// Tells the first context of a share group, once, that its names are no longer its own. Only the
/// thread that draws with it drains its screens first.
void prepareShare(GlxClientContext& share) {
    if (!isChain(share) || share.shareContext || share.xineramaGlobal->sharedNames) return;
    if (&share == &__glXGetCurrentMasterContext() && !isHeldElsewhere()) drainScreens(share);
    share.screenRecord->prepareShare(share.renderContext);
    share.xineramaGlobal->sharedNames = true;
}

/// The screens share their lists: with the application's share context, or else with the head.
GlxClientContext* shareContextForScreens(GlxClientContext& head) {
    return !head.shareContext && head.shareLists ? &head : head.shareContext;
}

ContextPtr createScreenContext(GlxDisplayPrivate& display, GlxClientContext& head, int index,
                               GlxFBConfig& config) {
    ContextPtr screen = cglxAllocateContext(display, /*direct=*/true);
    if (!screen) return nullptr;
    screen->screen = screen->screenIndex = index;
    screen->fbConfig = &config;
    screen->renderType = head.renderType;
    screen->shareContext = shareContextForScreens(head);
    screen->masterContext = screen->primaryScreenContext = &head;

    // One screen cannot fall back on indirect rendering by itself.
    const DirectCreation outcome =
        cglxdCreateContext(display, config, screen->shareContext, *screen, head.renderType);
    if (outcome != DirectCreation::Created) return nullptr;
    screen->xineramaGlobal = head.xineramaGlobal;
    return screen;
}

}  // namespace

void prepareSharing(GlxClientContext& head) {
    if (!head.shareContext) return;
    head.sharedNames = true;
    prepareShare(*head.shareContext);
}

bool buildScreenChain(GlxDisplayPrivate& display, GlxClientContext& head) {
    const auto configs = __glXPanomaraiXFindFBConfig(display, head.fbConfig->fbconfigId);
    if (!configs) return false;
    head.xineramaGlobal = oglCreateXineramaGlobal(head);
    if (!head.xineramaGlobal) return false;

    GlxClientContext* last = &head;
    for (int index = 1; index < head.screenCount; ++index) {
        GlxClientContext* screen =
            createScreenContext(display, head, index, *(*configs)[index]).release();
        if (!screen) return false;
        last->nextScreenContext = screen;
        screen->screenRecord->linkScreenContext(screen->renderContext, head.renderContext,
                                                last->renderContext);
        last = screen;
    }
    return true;
}

}  // namespace qor
