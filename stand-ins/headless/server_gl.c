// The libGL.so.1 of the headless server's process, and of no other.
//
// Xvfb executes indirect GL commands by calling the gl* functions that it imports, but the library
// that it would find is not connected to the renderer that it loads, so nothing gets drawn. This
// one binds each import straight to that renderer's dispatch.

typedef void (*Function)(void);

Function _glapi_get_proc_address(const char* name);

Function glXGetProcAddressARB(const char* name) { return _glapi_get_proc_address(name); }

#define SERVER_IMPORT(name)                                      \
    __attribute__((used)) static Function resolve_##name(void) { \
        return _glapi_get_proc_address(#name);                   \
    }                                                            \
    void name(void) __attribute__((ifunc("resolve_" #name)));

#include "server_imports.def"
