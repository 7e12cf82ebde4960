// The program, the library and every module see one copy of each exported variable, and the
// per-vertex functions read it without the global offset table.

#include "tracing/tracing_fixture.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <set>
#include <string>

#include "glcore/slots.h"
#include "tracing/gl_calls.h"

// As a program declares them. Referring to them from the program's own code gives the program
// copies of its own, which the dynamic linker then makes the only ones.
extern "C" {
extern qor::OglContext* qorOglCurrentContext;
extern const qor::PrimTable* qorOglCurPrimTablePtr;
}

namespace qor::test {
namespace {

using testing::ElementsAre;

std::string fileOf(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fname : "";
}

/// The module, with what it sees of the two variables.
struct Reader {
    Reader() : handle(dlopen(QOR_VARIABLES_READER, RTLD_NOW)) {}
    ~Reader() { dlclose(handle); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    OglContext* const* context() const { return variable<OglContext>("readerContextVariable"); }
    const PrimTable* const* primTable() const {
        return variable<const PrimTable>("readerPrimTableVariable");
    }

    template <typename T>
    T* const* variable(const char* name) const {
        const auto function = reinterpret_cast<T* const* (*)()>(dlsym(handle, name));
        return function ? function() : nullptr;
    }

    void* handle;
};

class DispatchVariables : public TracingTest {};

TEST_F(DispatchVariables, TheProgramTheLibraryAndAModuleShareOneCopy) {
    // Otherwise this test would prove nothing.
    ASSERT_EQ(fileOf(&qorOglCurrentContext), fileOf(reinterpret_cast<void*>(&fileOf)));
    ASSERT_EQ(fileOf(&qorOglCurPrimTablePtr), fileOf(reinterpret_cast<void*>(&fileOf)));
    const Reader reader;
    ASSERT_NE(reader.handle, nullptr) << dlerror();
    EXPECT_EQ(reader.context(), &qorOglCurrentContext);
    EXPECT_EQ(reader.primTable(), &qorOglCurPrimTablePtr);
    const PrimTable* const noopTable = qorOglCurPrimTablePtr;

    // What make-current writes, the program reads.
    start();
    EXPECT_EQ(qorOglCurrentContext, currentRoute().renderContext);
    EXPECT_EQ(qorOglCurPrimTablePtr, currentRoute().primTable);
    EXPECT_NE(qorOglCurPrimTablePtr, noopTable);

    // What the program writes, the functions read.
    static OglContext* seen = nullptr;
    PrimTable table = *qorOglCurPrimTablePtr;
    table.Vertex3f = [](OglContext* gc, GLfloat, GLfloat, GLfloat) { seen = gc; };
    OglContext* const current = qorOglCurrentContext;
    qorOglCurPrimTablePtr = &table;
    qorOglCurrentContext = reinterpret_cast<OglContext*>(&seen);
    glVertex3f(1, 2, 3);
    qorOglCurrentContext = current;
    qorOglCurPrimTablePtr = currentRoute().primTable;
    EXPECT_EQ(seen, reinterpret_cast<OglContext*>(&seen));
    glVertex3f(4, 5, 6);
    EXPECT_THAT(takeCommands(), ElementsAre(isCall("Vertex3f", {4, 5, 6})));

    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    EXPECT_EQ(qorOglCurPrimTablePtr, noopTable);
    EXPECT_NE(qorOglCurrentContext, current);
}

/// Whether the code of `function` holds the 8 bytes of `address`.
bool holdsAddress(const void* function, const void* address) {
    Dl_info info{};
    void* entry = nullptr;
    if (!dladdr1(function, &info, &entry, RTLD_DL_SYMENT) || !entry) {
        ADD_FAILURE() << "no symbol at " << function;
        return false;
    }
    const size_t size = static_cast<const ElfW(Sym)*>(entry)->st_size;
    const auto* code = static_cast<const unsigned char*>(function);
    for (size_t at = 0; at + sizeof(address) <= size; ++at) {
        if (std::memcmp(code + at, &address, sizeof(address)) == 0) return true;
    }
    return false;
}

// glBegin, glEnd and the PrimTable functions but these: the functions that a vertex calls.
const std::set<std::string_view> kNotPerVertex = {
    "EdgeFlag",    "EdgeFlagv",   "Materialf",    "Materiali",    "Materialfv",
    "Materialiv",  "EvalCoord2f", "EvalCoord2d",  "EvalCoord2fv", "EvalCoord2dv",
    "EvalCoord1f", "EvalCoord1d", "EvalCoord1fv", "EvalCoord1dv", "EvalPoint1",
    "EvalPoint2",  "CallList",    "CallLists",    "ArrayElement",
};

TEST(PerVertexFunctions, FindTheVariablesAtTheirAddressesAndTheOthersThroughTheOffsetTable) {
    std::set<std::string_view> primSlots;
    forEachSlot<PrimTable>([&]<auto>(SlotInfo slot) { primSlots.insert(slot.name); });

    size_t perVertex = 0;
    for (const GlCall& call : exportedCalls()) {
        SCOPED_TRACE(call.function);
        const std::string name(call.function);
        const void* function = dlsym(RTLD_DEFAULT, name.c_str());
        ASSERT_NE(function, nullptr);
        const bool prim = primSlots.contains(call.slot);
        const bool isPerVertex = call.slot == "End" || (prim && !kNotPerVertex.contains(call.slot));
        perVertex += isPerVertex;
        EXPECT_EQ(holdsAddress(function, &qorOglCurrentContext), isPerVertex);
        EXPECT_EQ(holdsAddress(function, &qorOglCurPrimTablePtr), isPerVertex && prim);
    }
    EXPECT_EQ(perVertex, 219U);  // and glBegin, which exportedCalls() leaves out
    EXPECT_TRUE(holdsAddress(reinterpret_cast<void*>(&glBegin), &qorOglCurrentContext));
}

}  // namespace
}  // namespace qor::test
