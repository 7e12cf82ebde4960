// The program, the library and every module see one copy of each exported variable, and the
// per-vertex functions read it without the global offset table. So do their thread-dispatch twins
// with the thread hash, and they all stand together in one region of code.

#include "tracing/tracing_fixture.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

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

/// Whether `code` holds the 8 bytes of `address`.
bool holdsAddress(std::span<const unsigned char> code, const void* address) {
    for (size_t at = 0; at + sizeof(address) <= code.size(); ++at) {
        if (std::memcmp(code.data() + at, &address, sizeof(address)) == 0) return true;
    }
    return false;
}

/// Whether the code of the exported `function` holds the 8 bytes of `address`.
bool holdsAddress(const void* function, const void* address) {
    Dl_info info{};
    void* entry = nullptr;
    if (!dladdr1(function, &info, &entry, RTLD_DL_SYMENT) || !entry) {
        ADD_FAILURE() << "no symbol at " << function;
        return false;
    }
    const size_t size = static_cast<const ElfW(Sym)*>(entry)->st_size;
    return holdsAddress({static_cast<const unsigned char*>(function), size}, address);
}

/// The whole symbol table of the file that holds `code`, local symbols too, where this process has
/// them. The dynamic linker knows only the exported ones.
class FileSymbols {
public:
    struct Symbol {
        std::string name;  ///< Demangled.
        std::span<const unsigned char> bytes;
        bool isFunction;
    };

    explicit FileSymbols(const void* code) {
        Dl_info info{};
        if (!dladdr(code, &info)) return;
        std::ifstream file(info.dli_fname, std::ios::binary);
        const std::vector<char> image{std::istreambuf_iterator<char>(file), {}};
        const auto at = [&](size_t offset) { return image.data() + offset; };
        const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(at(0));
        const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(at(header->e_shoff));
        for (const ElfW(Shdr) & table : std::span(sections, header->e_shnum)) {
            if (table.sh_type != SHT_SYMTAB) continue;
            const char* names = at(sections[table.sh_link].sh_offset);
            const auto* entries = reinterpret_cast<const ElfW(Sym)*>(at(table.sh_offset));
            for (const ElfW(Sym) & entry : std::span(entries, table.sh_size / sizeof(ElfW(Sym)))) {
                const int type = ELF64_ST_TYPE(entry.st_info);
                if ((type != STT_FUNC && type != STT_OBJECT) || entry.st_value == 0) continue;
                const auto* address = static_cast<const unsigned char*>(info.dli_fbase);
                symbols_.push_back({demangled(names + entry.st_name),
                                    {address + entry.st_value, entry.st_size},
                                    type == STT_FUNC});
            }
        }
    }

    const std::vector<Symbol>& all() const { return symbols_; }

    const Symbol* named(std::string_view name) const {
        for (const Symbol& symbol : symbols_) {
            if (symbol.name == name) return &symbol;
        }
        ADD_FAILURE() << "no symbol " << name;
        return nullptr;
    }

    /// The function that starts at `address`.
    const Symbol* functionAt(const void* address) const {
        for (const Symbol& symbol : symbols_) {
            if (symbol.isFunction && symbol.bytes.data() == address) return &symbol;
        }
        ADD_FAILURE() << "no function at " << address;
        return nullptr;
    }

private:
    static std::string demangled(const char* name) {
        const std::unique_ptr<char, decltype(&std::free)> readable(
            abi::__cxa_demangle(name, nullptr, nullptr, nullptr), &std::free);
        return readable ? readable.get() : name;
    }

    std::vector<Symbol> symbols_;
};

// glBegin, glEnd and the PrimTable functions but these: the functions that a vertex calls.
const std::set<std::string_view> kNotPerVertex = {
    "EdgeFlag",    "EdgeFlagv",   "Materialf",    "Materiali",    "Materialfv",
    "Materialiv",  "EvalCoord2f", "EvalCoord2d",  "EvalCoord2fv", "EvalCoord2dv",
    "EvalCoord1f", "EvalCoord1d", "EvalCoord1fv", "EvalCoord1dv", "EvalPoint1",
    "EvalPoint2",  "CallList",    "CallLists",    "ArrayElement",
};

bool isPerVertex(std::string_view slot, bool prim) {
    return slot == "End" || (prim && !kNotPerVertex.contains(slot));
}

std::set<std::string_view> primSlotNames() {
    std::set<std::string_view> names;
    forEachSlot<PrimTable>([&]<auto>(SlotInfo slot) { names.insert(slot.name); });
    return names;
}

TEST(PerVertexFunctions, FindTheVariablesAtTheirAddressesAndTheOthersThroughTheOffsetTable) {
    const std::set<std::string_view> primSlots = primSlotNames();
    size_t perVertex = 0;
    for (const GlCall& call : exportedCalls()) {
        SCOPED_TRACE(call.function);
        const std::string name(call.function);
        const void* function = dlsym(RTLD_DEFAULT, name.c_str());
        ASSERT_NE(function, nullptr);
        const bool prim = primSlots.contains(call.slot);
        const bool vertex = isPerVertex(call.slot, prim);
        perVertex += vertex;
        EXPECT_EQ(holdsAddress(function, &qorOglCurrentContext), vertex);
        EXPECT_EQ(holdsAddress(function, &qorOglCurPrimTablePtr), vertex && prim);
    }
    EXPECT_EQ(perVertex, 219U);  // and glBegin, which exportedCalls() leaves out
    EXPECT_TRUE(holdsAddress(reinterpret_cast<void*>(&glBegin), &qorOglCurrentContext));
}

/// The twins of one family: the thread-dispatch tables that it fills, and the variables that it
/// reads.
struct TwinFamily {
    const char* procTable;
    const char* primTable;
    std::vector<const char*> variables;
};

TEST(PerVertexFunctions, TheirThreadDispatchTwinsStandAmongThemAndFindTheThreadHashAtItsAddress) {
    const FileSymbols symbols(reinterpret_cast<void*>(&glVertex3f));
    ASSERT_FALSE(symbols.all().empty()) << "the library has no symbol table";
    const TwinFamily families[] = {
        {"qor::__glApiMTProcTable", "qor::__glApiMTPrimTable", {"qor::__glXThreadArray"}},
        {"qor::__glApiMTILProcTable",
         "qor::__glApiMTILPrimTable",
         {"qor::__glXThreadArray", "qor::__glXThreadIdOffset"}},
    };

    // The region holds the per-vertex functions and their twins, and nothing else.
    const std::set<std::string_view> primNames = primSlotNames();
    std::set<const void*> region = {reinterpret_cast<void*>(&glBegin)};
    for (const GlCall& call : exportedCalls()) {
        if (!isPerVertex(call.slot, primNames.contains(call.slot))) continue;
        region.insert(dlsym(RTLD_DEFAULT, std::string(call.function).c_str()));
    }

    size_t twins = 0;
    for (const TwinFamily& family : families) {
        const FileSymbols::Symbol* proc = symbols.named(family.procTable);
        const FileSymbols::Symbol* prim = symbols.named(family.primTable);
        ASSERT_TRUE(proc && prim);
        const auto checkTwin = [&](const void* twin, const std::string& slot, bool vertex) {
            SCOPED_TRACE(std::string(family.primTable) + " " + slot);
            const FileSymbols::Symbol* function = symbols.functionAt(twin);
            if (!function) return;
            for (const char* variable : family.variables) {
                const FileSymbols::Symbol* found = symbols.named(variable);
                ASSERT_NE(found, nullptr);
                EXPECT_EQ(holdsAddress(function->bytes, found->bytes.data()), vertex);
            }
            if (vertex) region.insert(twin);
            twins += vertex;
        };
        const auto& procSlots = *reinterpret_cast<const ProcTable*>(proc->bytes.data());
        const auto& primSlots = *reinterpret_cast<const PrimTable*>(prim->bytes.data());
        forEachSlot<ProcTable>([&]<auto Slot>(SlotInfo slot) {
            const bool begins = slot.entry == EntryKind::Special &&
                                std::string_view(slot.name).starts_with("Begin");
            checkTwin(reinterpret_cast<const void*>(procSlots.*Slot), slot.name,
                      begins || isPerVertex(slot.name, false));
        });
        forEachSlot<PrimTable>([&]<auto Slot>(SlotInfo slot) {
            checkTwin(reinterpret_cast<const void*>(primSlots.*Slot), slot.name,
                      slot.entry == EntryKind::Exported && isPerVertex(slot.name, true));
        });
    }
    EXPECT_EQ(twins, 2 * (186U + 1 + std::size(kBeginSlots)));  // PrimTable, End, Begin; twice

    const auto [first, last] = std::ranges::minmax(region);
    for (const FileSymbols::Symbol& symbol : symbols.all()) {
        const void* start = symbol.bytes.data();
        if (symbol.isFunction && start >= first && start <= last) {
            EXPECT_TRUE(region.contains(start)) << symbol.name << " stands among them";
        }
    }
}

}  // namespace
}  // namespace qor::test
