// What no application can bring about at will.

#include "multiscreen/wall_fixture.h"

#include "context/current_context.h"
#include "multiscreen/render_mode_switch.h"
#include "support/standard_error.h"

namespace qor::test {
namespace {

using ChainInternals = WallTest;

GlxClientContext& screenContext(int index) {
    GlxClientContext* screen = &__glXGetCurrentMasterContext();
    while (screen->screenIndex != index) screen = screen->nextScreenContext;
    return *screen;
}

TEST_F(ChainInternals, ACallerMayChooseTheScreensItself) {
    startWall();
    const auto choose = [](const Screens& chosen) {
        for (int i = 0; i < kScreenCount; ++i) screenContext(i).screenEnabled = false;
        for (const int i : chosen) screenContext(i).screenEnabled = true;
        xiResetXineramaGLPRenderMode(screenContext(0));
    };
    for (const Screens& chosen : {Screens{1, 3}, Screens{2}}) {
        choose(chosen);
        EXPECT_EQ(screensThatDraw(), chosen);
        EXPECT_EQ(reach("Flush", glFlush), chosen);
        EXPECT_EQ(reach("GetError", glGetError), Screens{chosen.front()});
    }
    choose({});
    EXPECT_EQ(screensThatDraw(), Screens{2});
}

TEST_F(ChainInternals, ACallersChoiceOfNoScreenStaysWhileTheLastScreensStayVisible) {
    startWall();
    const auto screensWhere = [](bool GlxClientContext::*flag) {
        Screens screens;
        for (int i = 0; i < kScreenCount; ++i) {
            if (screenContext(i).*flag) screens.push_back(i);
        }
        return screens;
    };
    for (int i = 0; i < kScreenCount; ++i) screenContext(i).screenEnabled = i == 1 || i == 3;
    xiResetXineramaGLPRenderMode(screenContext(0));
    for (int i = 0; i < kScreenCount; ++i) screenContext(i).screenEnabled = false;

    xiResetXineramaGLPRenderMode(screenContext(0));
    EXPECT_EQ(screensWhere(&GlxClientContext::screenVisible), (Screens{1, 3}));
    EXPECT_EQ(screensWhere(&GlxClientContext::screenEnabled), Screens{});
    EXPECT_EQ(reach("Flush", glFlush), (Screens{1, 3}));
    EXPECT_EQ(screensThatDraw(), Screens{});
}

TEST_F(ChainInternals, MakeCurrentFailsWhileAWorkersHashSlotIsTaken) {
    glXInitThreadsQOR();
    startWall();
    auto& firstSlot = __glXThreadArray[hashSlotOf(screenContext(0).workerThreadId)];
    auto& thirdSlot = __glXThreadArray[hashSlotOf(screenContext(2).workerThreadId)];
    glXMakeCurrent(display, None, nullptr);

    GlxClientContext stranger{};
    thirdSlot = &stranger;
    EXPECT_THAT(stderrOf([&] { EXPECT_FALSE(glXMakeCurrent(display, gl->window, gl->context)); }),
                testing::MatchesRegex("libGL: Thread hash table conflict! tid: [0-9]+, "
                                      "Hid: [0-9]+, file: cglxdmakecurrent, line: 1096\n"));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_EQ(firstSlot, &dummyContext);
    EXPECT_EQ(thirdSlot.exchange(&dummyContext), &stranger);

    gl->makeCurrent();
    EXPECT_EQ(thirdSlot, &screenContext(2));
}

}  // namespace
}  // namespace qor::test
