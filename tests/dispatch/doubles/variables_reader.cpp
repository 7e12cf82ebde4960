// A module that refers to the two exported variables, as a core module or an interposer might.

extern "C" {

extern void* qorOglCurrentContext;
extern const void* qorOglCurPrimTablePtr;

[[gnu::visibility("default")]] void* const* readerContextVariable() {
    return &qorOglCurrentContext;
}

[[gnu::visibility("default")]] const void* const* readerPrimTableVariable() {
    return &qorOglCurPrimTablePtr;
}

}  // extern "C"
