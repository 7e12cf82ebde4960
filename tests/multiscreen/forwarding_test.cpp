// Which screens a forwarded command reaches, and what comes back.

#include "multiscreen/wall_fixture.h"

#include <map>

#include "context/client_context.h"
#include "tracing/gl_calls.h"

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::MatchesRegex;
using tracing::takeCalls;

/// The window lies on screens 1 and 2, so that the primary is not the head.
class Forwarding : public WallTest {
protected:
    void SetUp() override {
        startWall();
        moveWindowTo(1, 2);
        takeCalls();
    }
};

enum class Class { Enabled, Visible, All, Primary, TestedApart };

/// By what a command does, as far as its name tells. The first match counts.
Class classOf(std::string_view slot) {
    static const std::pair<Class, testing::Matcher<std::string>> kRules[] = {
        {Class::TestedApart,
         MatchesRegex(
             "Begin[^Q].*|BeginQuad.*|(New|End)List|(Map|Unmap)BufferARB|Copy.*|ReadPixels|"
             "(Feedback|Select)Buffer")},
        // The library itself never calls these through the forwarding tables.
        {Class::TestedApart,
         MatchesRegex("EndCompressedGeometryQOR|Compressed.*(Quality|Version)QOR|"
                      "GetIndicesArrayQOR|ArrayElementServerQOR")},
        {Class::All, MatchesRegex("Delete(Textures|BuffersARB|ProgramsARB)|GenProgramsARB|"
                                  "VertexAttribPointerARB|.*VertexAttribArrayARB|"
                                  "BindAttribLocationARB|Read(VideoPixels|Samples)QOR")},
        {Class::Primary,
         MatchesRegex("(Get|Is|Are|Gen|Create|Delete|Wait).*|DetachObjectARB|ShaderSourceARB|"
                      "CompileShaderARB|ValidateProgramARB")},
        {Class::Visible,
         MatchesRegex(
             ".*Pointer(QOR)?|InterleavedArrays|.*Client.*|PixelStore.|Flush|Finish.*|"
             "RenderMode|Buffer(Sub)?DataARB|AttachObjectARB|LinkProgramARB|VideoResizeQOR")},
    };
    for (const auto& [commandClass, names] : kRules) {
        if (names.Matches(std::string(slot))) return commandClass;
    }
    return Class::Enabled;
}

void expectEveryCommandToReach(const std::map<Class, Screens>& screensOfClass) {
    for (const GlCall& call : slotCalls(currentRoute())) {
        const auto expected = screensOfClass.find(classOf(call.slot));
        if (expected == screensOfClass.end()) continue;
        SCOPED_TRACE(call.slot);
        takeCalls();
        call();
        const std::vector<Call> calls = takeCalls();
        EXPECT_THAT(calls, Each(isCall(call.slot, call.args)));
        EXPECT_EQ(screensOf(calls, call.slot), expected->second);
    }
}

TEST_F(Forwarding, EveryCommandReachesTheScreensOfItsClass) {
    std::map<Class, Screens> screensOfClass = {{Class::Enabled, {1, 2}},
                                               {Class::Visible, {1, 2}},
                                               {Class::All, {0, 1, 2, 3}},
                                               {Class::Primary, {1}}};
    expectEveryCommandToReach(screensOfClass);

    SCOPED_TRACE("while the primary compiles a list");
    glNewList(1, GL_COMPILE);
    screensOfClass[Class::Enabled] = {1};
    expectEveryCommandToReach(screensOfClass);
}

TEST_F(Forwarding, BeginReachesTheSlotOfItsPrimitive) {
    glBegin(GL_TRIANGLES);
    glBegin(GL_TRIANGLE_LIST_QOR);
    glBegin(GL_TEXTURE_2D);
    EXPECT_THAT(callsOnScreen(takeCommands(), 2),
                ElementsAre(isCall("BeginTriangles", {4}), isCall("BeginTriangleList", {10}),
                            isCall("BeginInvalid", {11})));
}

TEST_F(Forwarding, ProxyCommandsReachSuspendedScreens) {
    const std::multimap<std::string_view, std::pair<GLenum, Screens>> cases = {
        {"TexImage1D", {GL_PROXY_TEXTURE_1D, {1, 2}}},
        {"TexImage2D", {GL_PROXY_TEXTURE_CUBE_MAP, {1, 2}}},
        {"TexImage2D", {GL_TEXTURE_2D, {1}}},
        {"TexSubImage2D", {GL_PROXY_TEXTURE_CUBE_MAP, {1}}},
        {"CompressedTexImage3D", {GL_PROXY_TEXTURE_3D, {1, 2}}},
        {"ColorTable", {GL_PROXY_TEXTURE_COLOR_TABLE_SGI, {1, 2}}},
        {"Histogram", {GL_PROXY_HISTOGRAM, {1, 2}}},
    };
    glNewList(1, GL_COMPILE);
    for (GlCall& call : slotCalls(currentRoute())) {
        for (auto [row, end] = cases.equal_range(call.slot); row != end; ++row) {
            const auto& [target, screens] = row->second;
            call.args.front() = target;
            EXPECT_EQ(reach(call.slot, call), screens) << call.slot << ' ' << target;
        }
    }
}

TEST_F(Forwarding, ThePrimaryAloneCompilesAList) {
    EXPECT_EQ(reach("NewList", [] { glNewList(1, GL_COMPILE); }), Screens{1});
    glNewList(2, GL_COMPILE_AND_EXECUTE);  // Rejected: it must not make the end forget to resume.
    EXPECT_EQ(reach("EndList", glEndList), Screens{1});
    EXPECT_EQ(screensThatDraw(), (Screens{1, 2}));

    glNewList(0, GL_COMPILE);  // Rejected, so no end will come.
    EXPECT_EQ(screensThatDraw(), (Screens{1, 2}));

    glNewList(1, GL_COMPILE_AND_EXECUTE);
    EXPECT_EQ(screensThatDraw(), (Screens{1, 2}));
}

TEST_F(Forwarding, ScreensThatDoNotShareListsEachCompileTheirOwn) {
    GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, True);
    reinterpret_cast<GlxClientContext*>(context)->shareLists = false;
    ASSERT_TRUE(glXMakeCurrent(display, gl->window, context));
    const Screens all = {0, 1, 2, 3};
    EXPECT_EQ(reach("NewList", [] { glNewList(1, GL_COMPILE); }), all);
    EXPECT_EQ(screensThatDraw(), (Screens{1, 2}));
    EXPECT_EQ(reach("EndList", glEndList), all);
    EXPECT_EQ(reach("DeleteLists", [] { glDeleteLists(1, 1); }), all);
    glXDestroyContext(display, context);
}

TEST_F(Forwarding, AMappedBufferSuspendsTheOtherScreens) {
    char mapping = 0;
    tracing::setResult("MapBufferARB", &mapping, 1);
    EXPECT_EQ(callSlot<&ProcTable::MapBufferARB>(currentRoute(), 1, 2), &mapping);
    EXPECT_EQ(screensThatDraw(), Screens{1});
    callSlot<&ProcTable::UnmapBufferARB>(currentRoute(), 1);
    EXPECT_EQ(screensThatDraw(), (Screens{1, 2}));
}

TEST_F(Forwarding, ResultsAreThePrimarysButForTheOcclusionTest) {
    tracing::onCall("RenderMode", [](Call& call) { call.result = 10 + call.screen; });
    EXPECT_EQ(glRenderMode(GL_RENDER), 11);

    int passingScreen = 0;
    const auto answer = [&]<typename Number>(Number*) {
        return [&](Call& call) { *call.args[1].as<Number*>() = call.screen == passingScreen; };
    };
    GLboolean passed = GL_TRUE;
    GLfloat passedAsFloat = 1;
    tracing::onCall("GetBooleanv", answer(&passed));
    tracing::onCall("GetFloatv", answer(&passedAsFloat));
    for (passingScreen = 0; passingScreen < kScreenCount; ++passingScreen) {
        glGetBooleanv(GL_OCCLUSION_TEST_RESULT_HP, &passed);
        glGetFloatv(GL_OCCLUSION_TEST_RESULT_HP, &passedAsFloat);
        const bool visible = passingScreen == 1 || passingScreen == 2;
        EXPECT_EQ(passed, visible) << passingScreen;
        EXPECT_EQ(passedAsFloat, visible) << passingScreen;
    }
}

TEST_F(Forwarding, OnlyThePrimaryReportsIntoTheApplicationsBuffer) {
    constexpr GLsizei kLarge = 100'000;
    std::vector<GLfloat> feedback(16);
    std::vector<GLuint> selection(kLarge);
    glFeedbackBuffer(16, GL_2D, feedback.data());
    const std::vector<Call> feedbackCalls = takeCommands();
    glSelectBuffer(kLarge, selection.data());
    const std::vector<Call> selectCalls = takeCommands();
    ASSERT_EQ(screensOf(feedbackCalls, "FeedbackBuffer"), (Screens{0, 1, 2, 3}));
    ASSERT_EQ(screensOf(selectCalls, "SelectBuffer"), (Screens{0, 1, 2, 3}));

    // Every screen may still write to both, which a sanitizer watches.
    for (int screen = 0; screen < kScreenCount; ++screen) {
        std::fill_n(feedbackCalls[screen].args[2].as<GLfloat*>(), 16, screen);
        std::fill_n(selectCalls[screen].args[1].as<GLuint*>(), kLarge, screen);
    }
    EXPECT_THAT(feedback, Each(1));
    EXPECT_THAT(selection, Each(1));

    glSelectBuffer(-1, selection.data());
    EXPECT_THAT(callsOnScreen(takeCommands(), 2),
                ElementsAre(isCall("SelectBuffer", {-1, nullptr})));
}

}  // namespace
}  // namespace qor::test
