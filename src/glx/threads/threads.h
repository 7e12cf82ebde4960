// The switch to multi-threaded mode, and the end of a thread.
#pragma once

#include "context/client_context.h"

namespace qor {

/// The first call switches to multi-threaded mode if QOR_OGL_IS_MT is set. The caller must not hold
/// ThreadHashLock.
void obeyThreadSetting();

/// Called before the calling thread makes `wanted` current, or with null before it creates a
/// context. In a single-threaded program in which another thread holds the current context, this
/// switches to multi-threaded mode, so that each thread keeps its own. The caller must not hold
/// ThreadHashLock.
void keepThreadsApart(const GlxClientContext* wanted);

/// A single-threaded program has no current context any more.
void noteNothingCurrent();

/// The calling thread is making a context current. Should it end without releasing that, the
/// context will not pass to the next thread that is given the same id.
void watchCallingThread();

/// Finds `__glXThreadIdOffset`, unless QOR_OGL_NO_MT_INLINE is set.
void __glXExtractThreadIdOffset();

}  // namespace qor
