// The functions that are fetched from libthread.so with dlsym. Nothing links against these names,
// so it doesn't matter if the program defines them too.

#include "threads/thread.h"

#pragma GCC visibility push(default)
extern "C" {

int mutex_init(qor::mutex_t* mutex, int type, void* unused) {
    return qor::mutex_init(mutex, type, unused);
}
int mutex_lock(qor::mutex_t* mutex) { return qor::mutex_lock(mutex); }
int mutex_unlock(qor::mutex_t* mutex) { return qor::mutex_unlock(mutex); }
qor::thread_t thr_self() { return qor::thr_self(); }

}  // extern "C"
#pragma GCC visibility pop
