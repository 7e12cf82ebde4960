// The thread-dispatch twins of the per-vertex functions. Like those, they are built as
// position-dependent code in the per-vertex region, and find the thread hash and the thread-id
// offset at addresses written into their code.

#include "context/thread_twins.h"

#define GL_TWIN_LINKAGE
#include "context/vertex_twins.def"
#undef GL_TWIN_LINKAGE
