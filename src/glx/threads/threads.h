// The switch to multi-threaded mode, and the end of a thread.
#pragma once

namespace qor {

/// The first call switches to multi-threaded mode if QOR_OGL_IS_MT is set. The caller must not hold
/// ThreadHashLock.
void obeyThreadSetting();

/// The calling thread is making a context current. Should it end without releasing that, the
/// context will not pass to the next thread that is given the same id.
void watchCallingThread();

/// Finds `__glXThreadIdOffset`, unless QOR_OGL_NO_MT_INLINE is set.
void __glXExtractThreadIdOffset();

}  // namespace qor
