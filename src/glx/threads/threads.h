// The switch to multi-threaded mode, and the end of a thread.
#pragma once

#include "context/client_context.h"

namespace qor {

/// The first call switches to multi-threaded mode if QOR_OGL_IS_MT is set. The caller must not hold
/// ThreadHashLock.
void obeyThreadSetting();

/// What a make-current claimed before it began: in a single-threaded program in which no other
/// thread holds the current context, the calling thread holds it from then on.
struct HolderClaim {
    bool heldBefore = false;  ///< The calling thread held it already.
};

/// Called before the calling thread makes `wanted` current, or with null once it has created a
/// context. In a single-threaded program in which another thread holds the current context, this
/// switches to multi-threaded mode, so that each thread keeps its own. A make-current that fails
/// hands the claim back with giveBackHolder. The caller must not hold ThreadHashLock.
HolderClaim keepThreadsApart(const GlxClientContext* wanted);

/// In a single-threaded program, whether another thread holds the current context. The calling
/// thread then leaves that context alone: the holder may be drawing with it.
bool isHeldElsewhere();

/// The make-current that made `claim` has failed. The holder is again what it was, or none if the
/// make-current released the current context. The caller must not hold ThreadHashLock.
void giveBackHolder(HolderClaim claim);

/// A single-threaded program has no current context any more.
void noteNothingCurrent();

/// The calling thread is making a context current. Should it end without releasing that, the
/// context will not pass to the next thread that is given the same id.
void watchCallingThread();

/// Finds `__glXThreadIdOffset`, unless QOR_OGL_NO_MT_INLINE is set.
void __glXExtractThreadIdOffset();

}  // namespace qor
