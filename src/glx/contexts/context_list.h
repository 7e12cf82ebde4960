// Every context that the application holds, from the end of its creation until it is freed. The
// list tells a stale handle from a good one, and a closing display which contexts point at it.
#pragma once

#include "base/linked_list.h"
#include "context/client_context.h"
#include "threads/scoped_lock.h"

namespace qor {

void addToContextList(GlxClientContext& context);
void removeFromContextList(const GlxClientContext& context);

/// The list as a range. It is locked for as long as the object lives, in single-threaded mode too,
/// so the loop must neither change the list nor take a lock of the library or of the display.
class AllContexts {
public:
    AllContexts();
    auto begin() const { return contexts_.begin(); }
    auto end() const { return contexts_.end(); }

private:
    ScopedLock lock_;
    LinkedList<GlxClientContext> contexts_;
};

}  // namespace qor
