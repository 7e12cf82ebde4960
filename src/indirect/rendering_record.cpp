/*
 * Makes and frees the OglContext that ties a GlxClientContext to its ClientState. Creation hands
 * the record over as its last step, so a failure leaves the context unchanged, while destruction
 * empties each field before freeing what it held.
 */
#include "indirect/rendering_record.h"

#include <cstdlib>
#include <utility>

#include "base/heap.h"
#include "indirect/map_buffer_table.h"
#include "state/compressed_geometry.h"

namespace qor {
namespace {

// Slots that were never fetched are null, which free() ignores. A string added to the cache must
// be listed here too.
void freeStrings(const StringCache& cache) {
    for (char* string : {cache.vendor, cache.renderer, cache.version, cache.extensions,
                         cache.applicationExtensions, cache.geomServerInfo, cache.geomVersion}) {
        std::free(string);
    }
}

void freeMappedBuffers(MapBufferTable* table) {
    if (!table) return;
    for (const MapBufferTable::Slot& slot : table->slots) std::free(slot.copy);
    std::free(table);
}

}  // namespace

bool createRenderingRecord(GlxClientContext& context, ClientState& clientState) {
    HeapPtr<OglContext> gc = allocate<OglContext>();
    if (!gc) return false;
    gc->compressedGeomState = glxcommonInitCompressedGeomState();
    if (!gc->compressedGeomState) return false;
    gc->glxContext = &context;
    gc->clientState = &clientState;
    context.renderContext = gc.release();
    return true;
}

void destroyRenderingRecord(GlxClientContext& context) {
    freeStrings(std::exchange(context.strings, {}));
    freeMappedBuffers(std::exchange(context.mapBufferTable, nullptr));
    // The record itself goes at the end of the scope, after the state that it points to.
    const HeapPtr<OglContext> gc(std::exchange(context.renderContext, nullptr));
    if (gc) glxcommonFreeCompressedGeomState(gc->compressedGeomState);
}

}  // namespace qor
