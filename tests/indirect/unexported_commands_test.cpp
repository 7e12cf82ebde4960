// The encoders that no exported function reaches, called through their slots or by their names.

#include "support/wire_fixture.h"

#include <array>
#include <type_traits>
#include <utility>

#include "context/current_context.h"
#include "indirect/commands/commands.h"
#include "indirect/commands/unencoded_commands.h"
#include "indirect/indirect_tables.h"
#include "indirect/queries/queries.h"

namespace qor::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using W = WireBytes;

constexpr std::byte kUntouched{0xA5};

/// Any scalar is 1, and any pointer leads to `memory`, for an entry that must not look at either.
template <typename T>
T anything(void* memory) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(memory);
    } else {
        return T(1);
    }
}

template <typename Result, typename... Args>
Result callWithAnything(Result (*entry)(OglContext*, Args...), OglContext* gc,
                        [[maybe_unused]] void* memory) {
    return entry(gc, anything<Args>(memory)...);
}

class UnexportedCommandsTest : public WireTest {
protected:
    void SetUp() override {
        restart({.glExtensions = "GL_QORX_geometry_compression"});
        gc = __glXGetCurrentMasterContext().renderContext;
        procs = __glIndirectTable;
    }

    OglContext* gc = nullptr;
    ProcTable procs{};
};

TEST_F(UnexportedCommandsTest, SecondaryColorAndFogCoord) {
    PrimTable prims{};
    installSecondaryColorAndFogCoord(prims);
    const GLuint color[] = {1, 2, 3};
    prims.SecondaryColor3us(gc, 1, 2, 3);
    prims.SecondaryColor3uiv(gc, color);
    prims.FogCoordd(gc, 1);
    EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{4132, W().u16(1, 2, 3, 0)},
                                            RenderCommand{4133, W().u32(1, 2, 3)},
                                            RenderCommand{4125, W().f64(1)}));
}

TEST_F(UnexportedCommandsTest, OcclusionQueries) {
    installOcclusionQueries(procs);
    server().onGlx(161, Action::swallow());
    server().onGlx(162, Action::reply({}, W().u32(5)));
    server().onGlx(166, Action::reply(W().u32(0, 1, 42)));

    GLuint id = 0;
    GLuint samples = 0;
    procs.GenQueries(gc, 1, &id);
    procs.BeginQuery(gc, 8, id);
    procs.EndQuery(gc, 8);
    procs.GetQueryObjectuiv(gc, id, 9, &samples);
    procs.DeleteQueries(gc, 1, &id);
    EXPECT_EQ(samples, 42U);
    EXPECT_THAT(takeRequests(),
                ElementsAre(single(162, W().u32(1)),
                            single(glx::kRender, W().u16(12, 231).u32(8, 5).u16(8, 232).u32(8)),
                            single(166, W().u32(5, 9)), single(161, W().u32(1, 5))));
}

TEST_F(UnexportedCommandsTest, CompressedGeometryGetsAHeaderWithItsFormatsVersion) {
    for (const auto& [format, minor] : {std::pair{0x860A, 0}, {0x860B, 1}}) {
        procs.CompressedGeometryQOR(gc, format, 4, 5, 0x106, 3, "abc");
        const W block = W().u8(1, minor, 0, 4, 5, 6).resize(48).text("abc").pad();
        EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{16384, W().u32(51).append(block)}));
    }
}

TEST_F(UnexportedCommandsTest, QualitiesAndAttributesStayInTheClient) {
    const GLfloat attributes[] = {0.5, 2.5};
    procs.CompressedNormalQualityQOR(gc, 0.25);
    procs.CompressedGeometryAttributesQOR(gc, 1, 2, attributes);
    EXPECT_THAT(takeCommands(), IsEmpty());

    GLdouble quality = 0;
    GLint stored[] = {7, 7, 7, 7};
    glGetDoublev(GL_COMPRESSED_NORMAL_QUALITY_QORX, &quality);
    glGetIntegerv(GL_COMPRESSED_GEOM_ATTRIBUTES_QORX, stored);
    EXPECT_EQ(quality, 0.25);
    EXPECT_THAT(stored, ElementsAre(0, 0, 2, 7));

    procs.CompressedGeometryAttributesQOR(gc, 511, 2, attributes);
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
}

TEST_F(UnexportedCommandsTest, AServerWithTheNewerGeometryCommandsGetsEverything) {
    glGetString(GL_EXTENSIONS);
    recordOf(gc).geometryProtocol.newGeomProtocol = true;
    recordOf(gc).geometryProtocol.serverGeomAttributes = true;

    const GLfloat attribute = 3;
    for (const int minor : {0, 1}) {
        glDrawCompressedGeomQORX(51, W().u8(1, minor, 2, 4, 5, 6).resize(48).text("abc").data());
    }
    procs.CompressedColorQualityQOR(gc, 0.5);
    procs.CompressedGeometryAttributesQOR(gc, 7, 1, &attribute);
    EXPECT_THAT(takeCommands(),
                ElementsAre(RenderCommand{16399, W().u32(19, 0x860A, 4, 5, 6).text("abc").pad()},
                            RenderCommand{16399, W().u32(19, 0x860B, 4, 5, 6).text("abc").pad()},
                            RenderCommand{16403, W().f32(0.5)},
                            RenderCommand{16400, W().u32(8, 7).f32(3)}));

    server().onGlx(140, Action::reply(W().u32(GL_TRUE)));
    EXPECT_EQ(glIsEnabled(0x8606), GL_TRUE);
}

TEST_F(UnexportedCommandsTest, CommandsWithoutAnEncodingSendWriteAndRecordNothing) {
    auto memory = std::array<std::byte, 256>();
    const auto check = [&](const char* name, auto entry) {
        SCOPED_TRACE(name);
        memory.fill(kUntouched);
        using Result = decltype(callWithAnything(entry, gc, memory.data()));
        if constexpr (std::is_void_v<Result>) {
            callWithAnything(entry, gc, memory.data());
        } else {
            EXPECT_EQ(callWithAnything(entry, gc, memory.data()), Result());
        }
        EXPECT_THAT(memory, Each(kUntouched));
        EXPECT_EQ(gc->clientState->pendingError, GLenum(GL_NO_ERROR));
        EXPECT_THAT(takeRequests(), IsEmpty());
    };
#define UNENCODED(kind, table, name) check(#name, cglxi##name);
#include "indirect/commands/unencoded_commands.def"
#undef UNENCODED
}

TEST_F(UnexportedCommandsTest, OnlyAQueryWithoutAnEncodingSetsUpTheCurrentDisplay) {
    const XOwned<Display> fresh = openDisplay(server().displayName());
    Display* const own = std::exchange(recordOf(gc).currentDisplay, fresh.get());
    const auto sent = [&] {
        XSync(fresh.get(), False);
        return server().takeLog();
    };
    sent();
    const GLfloat values[] = {1, 2, 3, 4};
    cglxiVertexAttrib4fvARB(gc, 1, values);
    cglxiProgramEnvParameter4fARB(gc, 2, 3, 4, 5, 6, 7);
    cglxiUniform1iARB(gc, 1, 2);
    EXPECT_EQ(cglxiCreateProgramObjectARB(gc), 0U);
    EXPECT_THAT(sent(), IsEmpty());

    GLint answer = 7;
    cglxiGetProgramivARB(gc, 1, 2, &answer);
    EXPECT_THAT(sent(), Contains(glxRequest(glx::kQueryVersion, W().u32(1, 3))));
    EXPECT_EQ(cglxiIsProgramARB(gc, 1), GL_FALSE);
    EXPECT_THAT(sent(), IsEmpty()) << "the display is set up once";
    EXPECT_EQ(answer, 7);
    recordOf(gc).currentDisplay = own;
}

}  // namespace
}  // namespace qor::test
