#pragma once

#include "tracing/tracing_fixture.h"

#include <ostream>

#include "faults/heap_ledger.h"

namespace qor::test {

struct ContextKind {
    const char* name;
    int screens;
    bool direct;
    const char* xinerama;  ///< QOR_OGL_XINERAMA.
};

inline void PrintTo(const ContextKind& kind, std::ostream* stream) { *stream << kind.name; }

inline constexpr ContextKind kIndirect = {"indirect", 1, false, ""};
inline constexpr ContextKind kContextKinds[] = {
    kIndirect,
    {"direct", 1, true, ""},
    {"forwarding", 2, true, "singlethread"},
    {"recording", 2, true, "multithread"},
};

/// Runs once for each kind of context, with `display` open on a server that gives that kind.
class HeapTest : public TracingTest, public testing::WithParamInterface<ContextKind> {
protected:
    static constexpr Rect kPlace = {0, 0, 1024, 64};

    void SetUp() override;

private:
    ScopedEnv mode_{"QOR_OGL_XINERAMA", GetParam().xinerama};
};

/// Work that takes a temporary buffer in some kind of context. Each leaves the state as it was.
void uploadLargeImage();
void readRowsApart();
void drawLargeArrays();
void copyPixels();

}  // namespace qor::test
