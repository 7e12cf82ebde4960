// What an indirect context sends between glBegin and glEnd.

#include <functional>
#include <vector>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using W = WireBytes;

constexpr int kBegin = 4;
constexpr int kEnd = 23;
constexpr int kGetIntegerv = 117;
constexpr GLfloat kUntouched = -7;

/// Commands that OpenGL refuses between glBegin and glEnd: queries, names, lists, state, drawing.
const std::vector<std::function<void()>>& misplacedCommands() {
    static const std::vector<std::function<void()>> commands = {
        [] {
            GLint value = -7;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
            EXPECT_EQ(value, -7);
        },
        [] {
            std::vector<GLfloat> map(0x10000, kUntouched);
            glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I, map.data());
            EXPECT_THAT(map, Each(kUntouched));
        },
        [] {
            GLfloat ambient[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
            glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
            EXPECT_THAT(ambient, Each(kUntouched));
        },
        [] { EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}); },
        [] { EXPECT_EQ(glGenLists(1), 0U); },
        [] { EXPECT_EQ(glIsEnabled(GL_DITHER), GL_FALSE); },
        [] { glNewList(1, GL_COMPILE); },
        [] { glBegin(GL_LINES); },
        [] { glScissor(0, 0, 1, 1); },
        [] { glRasterPos2i(0, 0); },
        [] { glFinish(); },
    };
    return commands;
}

/// Calls each of them between glBegin and glEnd, which must have refused it, and then `check`.
void expectEachRefused(const std::function<void()>& check) {
    for (std::size_t i = 0; i < misplacedCommands().size(); ++i) {
        SCOPED_TRACE(i);
        glBegin(GL_POINTS);
        misplacedCommands()[i]();
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
        check();
    }
}

class BeginEndTest : public WireTest {
protected:
    /// The render request of a glBegin(GL_POINTS), whatever `between`, and a glEnd.
    WireRequest pointsWith(const W& between = {}) {
        return single(glx::kRender, W().u16(8, kBegin).u32(GL_POINTS).append(between).u16(4, kEnd));
    }
};

TEST_F(BeginEndTest, NoServerIsSentWhatOpenGlRefusesThere) {
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        SCOPED_TRACE(vendor);
        restart({.vendor = vendor});
        expectEachRefused([this] { EXPECT_THAT(takeRequests(), ElementsAre(pointsWith())); });
    }
}

TEST_F(BeginEndTest, PerVertexCommandsStillGoThere) {
    restart({.vendor = kOtherVendor});
    glBegin(GL_POINTS);
    glColor3f(1, 2, 3);
    glMaterialf(GL_FRONT, GL_SHININESS, 4);
    glCallList(5);
    glVertex2f(6, 7);
    glEnd();
    EXPECT_THAT(takeRequests(), ElementsAre(pointsWith(W().u16(16, 8)
                                                           .f32(1, 2, 3)
                                                           .u16(16, 96)
                                                           .u32(GL_FRONT, GL_SHININESS)
                                                           .f32(4)
                                                           .u16(8, 1)
                                                           .u32(5)
                                                           .u16(12, 66)
                                                           .f32(6, 7))));
}

/// A called list may have ended the primitive, so the server judges until the next glBegin.
TEST_F(BeginEndTest, AfterACalledListTheServerJudges) {
    server().onGlx(kGetIntegerv, Action::reply(W().u32(0, 1, 9)));
    GLint value = 0;
    glBegin(GL_POINTS);
    glCallList(1);
    glScissor(1, 2, 3, 4);
    glGetIntegerv(GL_DITHER, &value);
    glEnd();
    EXPECT_EQ(value, 9);
    EXPECT_THAT(
        takeRequests(),
        ElementsAre(
            single(glx::kRender,
                   W().u16(8, kBegin).u32(GL_POINTS).u16(8, 1).u32(1).u16(20, 103).u32(1, 2, 3, 4)),
            single(kGetIntegerv, W().u32(GL_DITHER)), single(glx::kRender, W().u16(4, kEnd))));

    expectEachRefused([this] { EXPECT_THAT(takeRequests(), ElementsAre(pointsWith())); });
}

/// Not every server takes these modes, and one that refuses the glBegin stays where it was: so the
/// client doesn't know, and asks before it sizes an object. It knows again after glEnd.
TEST_F(BeginEndTest, AfterABeginOfAModeThatNotEveryServerTakesTheServerIsAsked) {
    constexpr int kGetPixelMapfv = 125;
    restart({.vendor = kQorVendor});
    server().onGlx(glx::kGetString, Action::reply(W().u32(0, 0)));  // as inside a primitive
    constexpr struct {
        GLenum mode;
        GLuint sent;
    } kModes[] = {{GL_TRIANGLE_LIST_QOR, GL_TRIANGLE_LIST_QOR}, {0x7777, 11}};
    for (const auto [mode, sent] : kModes) {
        SCOPED_TRACE(mode);
        std::vector<GLfloat> map(16, kUntouched);
        glBegin(mode);
        glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I, map.data());
        glEnd();
        EXPECT_THAT(map, Each(kUntouched));
        // The question of where the server stands goes with those of the query, which are dropped.
        EXPECT_THAT(takeRequests(),
                    ElementsAre(single(glx::kRender, W().u16(8, kBegin).u32(sent)),
                                single(glx::kGetString, W().u32(GL_VERSION)),
                                single(kGetIntegerv, W().u32(GL_PIXEL_MAP_I_TO_I_SIZE)),
                                single(kGetPixelMapfv, W().u32(GL_PIXEL_MAP_I_TO_I)),
                                single(glx::kRender, W().u16(4, kEnd))));

        glGetPixelMapfv(GL_PIXEL_MAP_I_TO_I, map.data());
        EXPECT_THAT(takeRequests(),
                    ElementsAre(single(kGetIntegerv, W().u32(GL_PIXEL_MAP_I_TO_I_SIZE)),
                                single(kGetPixelMapfv, W().u32(GL_PIXEL_MAP_I_TO_I))))
            << "after glEnd";
    }
}

/// Queries are executed at once, and refused in an executed primitive. Whatever goes into the list
/// is sent, and raises its error when the list is called.
TEST_F(BeginEndTest, WhileAListIsCompiledWhatGoesIntoItIsSent) {
    server().onGlx(kGetIntegerv, Action::reply(W().u32(0, 1, 9)));
    const auto askAfterBegin = [this](GLenum mode) {
        GLint value = 0;
        glNewList(1, mode);
        glBegin(GL_POINTS);
        glScissor(1, 2, 3, 4);
        glGetIntegerv(GL_DITHER, &value);
        glEnd();
        glEndList();
        EXPECT_THAT(takeCommands(),
                    ElementsAre(RenderCommand{kBegin, W().u32(GL_POINTS)},
                                RenderCommand{103, W().u32(1, 2, 3, 4)}, RenderCommand{kEnd}));
        return value;
    };
    EXPECT_EQ(askAfterBegin(GL_COMPILE), 9) << "compiled, not executed";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(askAfterBegin(GL_COMPILE_AND_EXECUTE), 0);
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
}

/// The headless server answers some queries there with whatever it holds. So does a Qor server that
/// hands the commands on to it, as the stand-in does.
class BeginEndOnTheRealServerTest : public ServerTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            connect({.directAccess = false});
        } else {
            connectToHeadless();
        }
        gl.emplace(display, Rect{0, 0, 64, 64});
    }

    std::optional<GlWindow> gl;
};

TEST_P(BeginEndOnTheRealServerTest, QueriesThereAreRefusedAndTheConnectionStaysInStep) {
    expectEachRefused([this] {
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        EXPECT_THAT(errors.take(display), IsEmpty());
    });
}

INSTANTIATE_TEST_SUITE_P(, BeginEndOnTheRealServerTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& throughQor) {
                             return throughQor.param ? "ThroughAQorServer" : "Directly";
                         });

}  // namespace
}  // namespace qor::test
