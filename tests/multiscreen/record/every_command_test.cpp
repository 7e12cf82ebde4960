// What holds for every slot of the recording tables.

#include "multiscreen/record/recording_fixture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>

namespace qor::test {
namespace {

/// Of each array that a command reads, this much is compared at most.
constexpr size_t kArraySize = 256;
// Aligned for the widest element, as the same storage serves arrays of bytes, floats and doubles.
struct alignas(double) Array : std::array<uint8_t, kArraySize> {};

// Compiles a pattern once per thread, which spares a lock when hooks run on several. The key is
// the pointer and not the text, so a pattern must be a string that stays in place, such as a
// literal.
bool matches(std::string_view name, const char* pattern) {
    static thread_local std::map<const char*, testing::Matcher<std::string>> compiled;
    if (!compiled.contains(pattern)) compiled.emplace(pattern, testing::MatchesRegex(pattern));
    return compiled.at(pattern).Matches(std::string(name));
}

/// The first row whose pattern matches the whole name counts.
template <typename T>
struct Row {
    const char* pattern;
    T value;
};

// Callers that pass 0 as `otherwise` take it to mean that no row matched, so 0 cannot be a value
// in their tables.
template <typename T, size_t N>
T lookUp(const Row<T> (&rows)[N], std::string_view name, T otherwise) {
    for (const auto& row : rows) {
        if (matches(name, row.pattern)) return row.value;
    }
    return otherwise;
}

constexpr char kNoRecorder[] =
    "(Begin|End)CompressedGeometryQOR|Compressed.*(Quality|Version)QOR|GetIndicesArrayQOR";
/// They turn into other commands, and have tests of their own.
constexpr char kTranslated[] = "Copy.*|.*Draw.*(Arrays|Elements).*|ArrayElement";
/// They keep a pointer, and read nothing.
constexpr char kKeepsPointer[] = ".*Pointer(ARB|QOR)?|InterleavedArrays|(Feedback|Select)Buffer";

// Screen 0 is the primary, 1 has only its exec flag, 2 only its active flag, and 3 neither.
const Screens kExec{0, 1};
// Commands without a row go to kExec. A set of {0} means the primary alone, {0, 2} adds the active
// screens, {0, 1, 2} those with either flag, and the full set ignores the flags.
const Row<Screens> kGates[] = {
    {"(Get|Is|Gen|Are|Create).*|(Map|Unmap)BufferARB|WaitVideoSyncSGI|(New|End)List|DeleteLists",
     {0}},
    {"Buffer(Sub)?DataARB", {0, 1, 2}},
    {"VertexAttribPointerARB|.*ableVertexAttribArrayARB|BindAttribLocationARB|RenderMode|"
     "(Feedback|Select)Buffer|Read(VideoPixels|Samples)QOR|Delete(Textures|Queries|BuffersARB)|"
     "BindBufferARB",
     {0, 1, 2, 3}},
    {".*Pointer(QOR)?|InterleavedArrays|.*Client.*|PixelStore.|Flush|Finish.*|VideoResizeQOR|"
     "(Delete|Attach|Detach)ObjectARB|ShaderSourceARB|CompileShaderARB|(Link|Validate)ProgramARB",
     {0, 2}},
};

/// The parameter name with the most values.
constexpr Row<GLenum> kLongestParameter[] = {
    {"Fog.v", GL_FOG_COLOR},
    {"(Light|Material).v", GL_DIFFUSE},
    {"LightModel.v", GL_LIGHT_MODEL_AMBIENT},
    {"TexParameter.v", GL_TEXTURE_BORDER_COLOR},
    {"TexEnv.v", GL_TEXTURE_ENV_COLOR},
    {"TexGen.v", GL_EYE_PLANE},
    {"ColorTableParameter.v", GL_COLOR_TABLE_BIAS},
    {"ConvolutionParameter.v", GL_CONVOLUTION_BORDER_COLOR},
    {"ClearParameter.vEXT", 0x85D7},
    {"PointParameterfvARB", GL_POINT_DISTANCE_ATTENUATION},
};

/// How many values each pointer of a vector command leads to, as its name tells.
std::vector<size_t> lengthsInName(std::string_view name) {
    if (matches(name, "Rect.v")) return {2, 2};
    std::vector<size_t> lengths;
    // The code comes first and has no digit of its own: ReplacementCodeuiVertex3fvQOR gives {1,
    // 3}.
    if (name.starts_with("ReplacementCode")) lengths.push_back(1);
    for (const char c : name) {
        if (c >= '1' && c <= '4') lengths.push_back(c - '0');
    }
    return lengths.empty() ? std::vector<size_t>{1} : lengths;
}

/// How many values the command reads through its pointer number `index`.
size_t lengthOf(const Call& call, size_t index) {
    constexpr Row<size_t> kFixed[] = {
        {"(Load|Mult).*Matrix.", 16},
        {"PolygonStipple", 128},
        {"ClipPlane", 4},
        {"PointParameterfvARB", 3},
    };
    // Comes before the parameter table, which also lists PointParameterfvARB but would give it 4
    // values where it has 3.
    if (const size_t fixed = lookUp<size_t>(kFixed, call.name, 0)) return fixed;
    if (lookUp<GLenum>(kLongestParameter, call.name, 0)) return 4;
    if (matches(call.name, "Delete.*|CallLists")) return call.args[0].as<size_t>();

    const std::vector<size_t> lengths = lengthsInName(call.name);
    // A pointer beyond the lengths in the name uses the last of them.
    const size_t length = lengths[std::min(index, lengths.size() - 1)];
    if (!call.name.starts_with("Uniform")) return length;
    // The second argument counts vectors or square matrices: with a count of 2, Uniform3fvARB
    // reads 6 values and UniformMatrix3fvARB reads 18.
    return call.args[1].as<size_t>() * length * (matches(call.name, ".*Matrix.*") ? length : 1);
}

/// The slot that the screens get the command in.
std::string replayedAs(std::string_view name) {
    std::string replayed(name);
    // Where the vendor's three letters begin, or the end of the name. The "v" goes in or out just
    // before it, so ProgramLocalParameter4dARB becomes ProgramLocalParameter4dvARB.
    const size_t suffix = name.size() - (matches(name, ".*(QOR|ARB|EXT)") ? 3 : 0);
    if (matches(name, "ReplacementCodeu.vQOR|PixelTransformParameter.vEXT")) {
        replayed.erase(suffix - 1, 1);
    } else if (matches(name,
                       "(.*Color|Normal|RasterPos|.*Coord|Index|Rect|Vertex)[1-4]?u?[bsifd]|"
                       "EdgeFlag|.*Vertex[2-4]fQOR|ProgramLocalParameter4dARB")) {
        replayed.insert(suffix, 1, 'v');
    }
    return replayed;
}

bool readsThrough(const Call& call, const Value& arg) {
    return arg.isInput() && !matches(call.name, kKeepsPointer);
}

// Runs on the sent call and, as a hook, on the received ones. Array number k thus starts at byte
// 256 * k of the data on both sides, which elementsOf relies on. Each pointer it follows must have
// 256 readable bytes.
void keepArrays(Call& call) {
    for (const Value& arg : call.args) {
        if (!readsThrough(call, arg)) continue;
        const auto address = reinterpret_cast<uintptr_t>(arg.as<const void*>());
        EXPECT_EQ(address % std::max<size_t>(arg.elementSize(), 1), 0U) << call;
        call.keep(arg.as<const void*>(), kArraySize);
    }
}

/// An argument, or one value of an array, whose type shows only in its `size`.
struct Element {
    Value argument;
    size_t size = 0;
    uint64_t bits = 0;

    /// Only floats and doubles have fractions; see GlCall.
    uint64_t bitsAs(size_t width) const {
        // A value from an array has its bits already. A scalar counts as floating point if it has
        // a fraction, and the width then picks the type: 0.5 is 0x3F000000 in four bytes. A float
        // argument without a fraction would be taken for an integer.
        if (size != 0) return bits;
        const auto number = argument.as<double>();
        if (number == std::floor(number)) return argument.as<uint64_t>();
        if (width == sizeof(float)) return std::bit_cast<uint32_t>(argument.as<float>());
        return std::bit_cast<uint64_t>(number);
    }

    // The larger size is that of the array side, if there is one, and the scalar is brought to its
    // form. Two plain arguments compare as they are.
    bool operator==(const Element& other) const {
        const size_t width = std::max(size, other.size);
        return width == 0 ? argument == other.argument : bitsAs(width) == other.bitsAs(width);
    }
};

/// Everything that a command was given, the same for its scalar and its vector form.
std::vector<Element> elementsOf(const Call& call) {
    std::vector<Element> elements;
    size_t arrays = 0;
    for (const Value& arg : call.args) {
        if (!readsThrough(call, arg)) {
            elements.push_back({arg});
            continue;
        }
        const size_t size = std::max<size_t>(arg.elementSize(), 1);
        for (size_t i = 0; i < lengthOf(call, arrays); ++i) {
            elements.push_back({.size = size});
            // The third float of the second array lies at 1 * 256 + 2 * 4 = 264. Using at() makes
            // a missing array throw instead of comparing stray bytes.
            std::memcpy(&elements.back().bits, &call.data.at(arrays * kArraySize + i * size), size);
        }
        ++arrays;
    }
    return elements;
}

void chooseArguments(GlCall& call) {
    if (const auto pname = lookUp<GLenum>(kLongestParameter, call.slot, 0)) {
        // In these commands the parameter name stands just before the pointer. The choice must
        // precede send, as lengthOf counts on the name with the most values.
        call.args[call.args.size() - 2] = pname;
    }
    if (call.slot == "CallLists") call.args[1] = GL_UNSIGNED_BYTE;
}

/// Makes the call with arrays that are wiped as soon as it returns.
Call send(const GlCall& call) {
    Call sent{.name = call.slot, .args = call.args};
    // Keeps the original bytes before the call, as the copies passed to it are gone afterwards.
    keepArrays(sent);

    // Static, so a pointer that was wrongly kept leads to zeros at replay and not to freed memory.
    // Five arrays bound the pointers a command may have.
    static Array arrays[5];
    Array* next = arrays;
    std::vector<Value> args = call.args;
    for (Value& arg : args) {
        if (!readsThrough(sent, arg)) continue;
        std::memcpy(next->data(), arg.as<const void*>(), kArraySize);
        arg = next++->data();
    }
    call.invoke(args);
    std::fill(arrays, next, Array{});
    return sent;
}

class EveryCommandTest : public RecordingTest {
protected:
    void SetUp() override {
        start({.screens = 4});
        glLoadIdentity();
        // The replayed command serves to reach the context of each screen, where the flags are set
        // that the gates are tested against.
        for (const Call& call : takeReplayed()) {
            call.gc->execFlag = call.screen < 2;
            call.gc->activeFlag = call.screen % 2 == 0;
        }
    }
};

TEST_F(EveryCommandTest, ArrivesOnTheScreensOfItsGateWithItsValues) {
    tracing::onEveryCommand(keepArrays);
    // Gives the Begin slots successive primitive numbers in the order of the table, instead of the
    // argument that slotCalls chose.
    GLuint primitiveIndex = 0;
    for (GlCall& call : slotCalls(currentRoute())) {
        if (matches(call.slot, kNoRecorder) || matches(call.slot, kTranslated)) continue;
        SCOPED_TRACE(call.slot);
        chooseArguments(call);
        if (call.slot.starts_with("Begin") && call.slot != "BeginQuery")
            call.args[0] = primitiveIndex++;

        const Call sent = send(call);
        const std::vector<Call> calls = takeReplayed();

        const std::string name = replayedAs(call.slot);
        EXPECT_EQ(reached(calls, name), lookUp(kGates, call.slot, kExec));
        for (const Call& received : calls) {
            const bool privateBuffer =
                matches(name, "(Feedback|Select)Buffer") && received.screen != 0;
            if (received.name != name) continue;
            // On screens other than the primary the two buffer commands must differ from what was
            // sent, since those screens may not write to the application's memory. Elsewhere the
            // values must be equal.
            EXPECT_EQ(elementsOf(received) == elementsOf(sent), !privateBuffer) << received;
        }
    }
}

TEST_F(EveryCommandTest, AProxyAlsoReachesTheActiveScreens) {
    // The plain forms of these commands stop at {0, 1}, so a proxy target adds screen 2. The
    // two-dimensional image commands use different proxies, which covers the cube map as well.
    const Row<GLenum> proxies[] = {
        {"(Compressed)?Tex(Sub)?Image1D", GL_PROXY_TEXTURE_1D},
        {"(Compressed)?TexImage2D", GL_PROXY_TEXTURE_CUBE_MAP},
        {"(Compressed)?TexSubImage2D", GL_PROXY_TEXTURE_2D},
        {"(Compressed)?Tex(Sub)?Image3D", GL_PROXY_TEXTURE_3D},
        {"ColorTable", GL_PROXY_COLOR_TABLE},
        {"Histogram", GL_PROXY_HISTOGRAM},
    };
    for (GlCall& call : slotCalls(currentRoute())) {
        const auto target = lookUp<GLenum>(proxies, call.slot, 0);
        if (target == 0) continue;
        call.args[0] = target;
        call();
        EXPECT_EQ(reached(takeReplayed(), call.slot), (Screens{0, 1, 2})) << call.slot;
    }
}

}  // namespace
}  // namespace qor::test
