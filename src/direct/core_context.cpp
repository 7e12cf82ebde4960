/*
 * Creates, destroys and copies the rendering contexts that a core module keeps for client records.
 * Creation prepares the pixel format, then the screen's core module, then the context, and marks
 * the record direct only when all three have worked. Destruction runs the other way, from the
 * binding to the context.
 */
#include "direct/core_context.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "context/thread_hash.h"
#include "direct/binding.h"
#include "direct/core_loader.h"
#include "direct/pix_format.h"
#include "dispatch/noop_tables.h"
#include "system/float_traps.h"

namespace qor {
namespace {

// Sets one bit per screen: 3 screens give 7. From 32 on the full mask is returned directly, since
// shifting a 32-bit value by 32 is undefined.
uint32_t maskOfScreens(int count) {
    if (count >= std::numeric_limits<uint32_t>::digits) return UINT32_MAX;
    return count > 0 ? (1U << count) - 1 : 0;
}

void markDirect(GlxClientContext& record, GlxScreenRecord& screen) {
    record.isDirect = true;
    record.screenRecord = &screen;
    record.screenEnabled = true;
    record.screenVisible = true;
    record.renderModeTracking = true;
    record.threadsAllowed = true;
    record.shareLists = true;
    record.screenMask = maskOfScreens(record.screenCount);
}

}  // namespace

DirectCreation cglxdCreateContext(GlxDisplayPrivate& display, GlxFBConfig& config,
                                  const GlxClientContext* share, GlxClientContext& record,
                                  int renderType) {
    // Lives to the end of the function, so it covers the core module's loading as well as the
    // creation of the context.
    const FloatTrapsOff noTraps;
    // Cleared first, so that each early return leaves the record not direct.
    record.isDirect = false;
    if (!createPixFormat(config)) return DirectCreation::Failed;

    GlxScreenRecord& screen = display.screens[record.screen];
    // Loading puts the locks aside while it asks the server, so other threads may have changed
    // what ThreadHashLock guards by the time it returns.
    if (screen.coreState != CoreState::Ready &&
        !__glxcLoadInitModule(display, record.screen, __glXMaxThreadNum)) {
        return DirectCreation::NoCoreModule;
    }

    ClientState& state = record.clientState;
    void* scratch = nullptr;
    record.renderContext = screen.createContext(
        &record, &config, &screen, share ? share->renderContext : nullptr, record.multiScreen,
        &state, &state.clientAttribStack, &state.pendingError, &scratch, renderType,
        static_cast<uint16_t>(record.screenCount), record.masterContext->shareContext != nullptr);
    if (!record.renderContext) return DirectCreation::Failed;

    markDirect(record, screen);
    return DirectCreation::Created;
}

void destroyCoreContext(GlxClientContext& record) {
    if (!record.renderContext) return;
    // A drawable is the sign that the record is bound, since a successful bind sets `drawDrawable`
    // and unbinding clears it.
    if (record.drawDrawable) unbindContext(record);
    // The tables are replaced before the context goes, so that calls sent through this record do
    // not reach a destroyed context.
    record.procTable = &__glNoopProcTable;
    record.primTable = &__glNoopPrimTable;
    // The pointer is cleared as it is passed on, so a second call returns at the first test.
    record.screenRecord->destroyContext(std::exchange(record.renderContext, nullptr));
}

void copyDirectContext(const GlxClientContext& source, const GlxClientContext& destination,
                       uint32_t mask) {
    if (destination.currentDisplay || source.screen != destination.screen) return;
    const GlxClientContext* to = &destination;
    // Walks both chains in step and stops at the end of the shorter one: 3 screens copied to 2
    // gives two copies. A nonzero result also ends the walk, and screens already copied stay
    // copied.
    for (const GlxClientContext* from = &source; from && to; from = from->nextScreenContext) {
        if (from->screenRecord->copyContext(from->renderContext, to->renderContext, mask)) return;
        to = to->nextScreenContext;
    }
}

}  // namespace qor
