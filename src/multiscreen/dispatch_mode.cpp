#include "multiscreen/dispatch_mode.h"

#include <cstdio>

#include "context/current_context.h"
#include "context/process_settings.h"
#include "multiscreen/forward/forward_tables.h"

namespace qor {

void enterMode(GlxClientContext& head, const MultiScreenDispatch& mode) {
    head.multiScreenDispatch = mode;
    head.multiScreenDispatch.renderContext = head.primaryScreenContext->renderContext;
    if (rendersMultiScreen(head) && &__glXGetCurrentMasterContext() == &head) {
        routeThroughMode(head);
    }
}

void enterForwarding(GlxClientContext& head) { enterMode(head, forwardingMode(head.shareLists)); }

void chooseFirstMode(GlxClientContext& head) {
    head.threadState = ThreadState::Unavailable;
    enterForwarding(head);
    if (xiPrintMessage) {
        std::fputs("glXMakeCurrent: Xinerama is set to single-threaded mode.\n", stderr);
    }
}

void routeThroughMode(GlxClientContext& head) {
    head.multiScreenDispatch.renderContext = head.primaryScreenContext->renderContext;
    routeCommands(head, head.multiScreenDispatch);
}

void drainScreens(GlxClientContext& head) {
    if (!rendersMultiScreen(head)) return callSlot<&ProcTable::Flush>(*head.primaryScreenContext);
    for (const GlxClientContext& screen : screensOf(head)) callSlot<&ProcTable::Flush>(screen);
}

}  // namespace qor
