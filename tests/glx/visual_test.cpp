// glXGetConfig and glXChooseVisual.

#include "glx_fixture.h"

#include <span>

namespace qor::test {
namespace {

using Visuals = GlxTest;

TEST_F(Visuals, EveryVisualOfTheHeadlessServerHasItsConfiguration) {
    connectToHeadless();
    XVisualInfo any{};
    int count = 0;
    // VisualNoMask makes XGetVisualInfo ignore the template, so `any` can stay empty and every
    // visual comes back.
    const XOwned<XVisualInfo> visuals(XGetVisualInfo(display, VisualNoMask, &any, &count));
    ASSERT_GT(count, 100);
    for (XVisualInfo& info : std::span(visuals.get(), count)) {
        // Starts as False, so a call that returned Success without storing anything would still
        // fail the test.
        int usable = False;
        ASSERT_EQ(glXGetConfig(display, &info, GLX_USE_GL, &usable), Success);
        ASSERT_TRUE(usable) << info.visualid;
        // The way from a visual to its config and back has to end at the same visual.
        ASSERT_EQ(visualOf(glXGetFBConfigFromVisualSGIX(display, &info))->visualid, info.visualid);
    }
}

TEST_F(Visuals, AQueryAnswersOrSaysWhyNot) {
    connectWithConfigs({{{GLX_RENDER_TYPE, GLX_RGBA_BIT | GLX_COLOR_INDEX_BIT}, {GLX_LEVEL, -1}}});
    XVisualInfo elsewhere = visual(1);
    // Only the screen number changes. The copy still names visual 1, which has a config, so
    // GLX_BAD_SCREEN can only come from the screen.
    elsewhere.screen = 1;
    const struct {
        XVisualInfo visual;
        int attribute;
        int result;
        // A row that gives no value expects kUntouched, so a query that fails must leave the
        // caller's variable alone.
        int value = kUntouched;
    } cases[] = {
        {visual(1), GLX_RGBA, Success, True},
        {visual(1), GLX_LEVEL, Success, -1},
        {visual(1), GLX_FBCONFIG_ID, Success, 1},
        {visual(1), GLX_CONFIG_CAVEAT, GLX_BAD_ATTRIBUTE},
        {visual(1), kAttrib8173, GLX_BAD_VALUE},
        {visual(2), GLX_USE_GL, Success, False},
        {visual(2), GLX_RED_SIZE, GLX_BAD_VISUAL},
        {elsewhere, GLX_USE_GL, GLX_BAD_SCREEN},
    };
    // Each row is copied, because glXGetConfig takes a pointer to a non-const XVisualInfo and the
    // table is const.
    for (auto [info, attribute, result, expected] : cases) {
        SCOPED_TRACE(attribute);
        int value = kUntouched;
        EXPECT_EQ(glXGetConfig(display, &info, attribute, &value), result);
        EXPECT_EQ(value, expected);
    }
}

TEST_F(Visuals, TheChoiceRejectsWhatDoesNotMatch) {
    connectWithConfigs({
        /* 1 */ {},
        /* 2 */ {{GLX_DOUBLEBUFFER, True}},
        /* 3 */ {{GLX_STEREO, True}, {kAttrib8173, 2}},
        /* 4 */ {{GLX_RENDER_TYPE, GLX_COLOR_INDEX_BIT}, {GLX_BUFFER_SIZE, 12}},
        /* 5 */ {{GLX_RENDER_TYPE, GLX_COLOR_INDEX_BIT}, {GLX_BUFFER_SIZE, 8}},
        /* 6 */ {{GLX_LEVEL, 1}},
        /* 7 */
        {{GLX_LEVEL, 1},
         {GLX_TRANSPARENT_TYPE, GLX_TRANSPARENT_RGB},
         {GLX_TRANSPARENT_RED_VALUE, 9}},
        /* 8 */ {{GLX_X_VISUAL_TYPE, GLX_DIRECT_COLOR}, {GLX_STENCIL_SIZE, 8}, {kAttrib8173, 2}},
    });
    // The second member is the number of the expected config above, or 0 for no visual. Without
    // GLX_RGBA only 4 and 5 compete: the empty list takes the smaller buffer, 8 bits, while a size
    // of at least 9 leaves just the 12 bits of 4, and the red size of 99 is ignored. With GLX_RGBA
    // it is the buffer size that is ignored. Of two GLX_LEVEL entries the last one counts. A
    // transparent red value must match exactly, so 8 does not find the 9 of config 7.
    const std::pair<std::vector<int>, int> cases[] = {
        {{GLX_USE_GL, GLX_RGBA}, 1},
        {{GLX_RGBA, GLX_BUFFER_SIZE, 99}, 1},
        {{GLX_RGBA, GLX_DOUBLEBUFFER}, 2},
        {{GLX_RGBA, GLX_STEREO, kAttrib8173, 1}, 3},
        {{GLX_RGBA, GLX_STEREO, GLX_DOUBLEBUFFER}, 0},
        {{GLX_BUFFER_SIZE, 9, GLX_RED_SIZE, 99}, 4},
        {{}, 5},
        {{GLX_RGBA, GLX_LEVEL, 2, GLX_LEVEL, 1}, 6},
        {{GLX_RGBA, GLX_LEVEL, 1, GLX_TRANSPARENT_TYPE, GLX_TRANSPARENT_RGB}, 7},
        {{GLX_RGBA, GLX_LEVEL, 1, GLX_TRANSPARENT_TYPE, GLX_TRANSPARENT_RGB,
          GLX_TRANSPARENT_RED_VALUE, 8},
         0},
        {{GLX_RGBA, GLX_X_VISUAL_TYPE, GLX_DIRECT_COLOR}, 8},
        {{GLX_RGBA, GLX_STENCIL_SIZE, 1}, 8},
        {{GLX_RGBA, GLX_STENCIL_SIZE, 9}, 0},
        {{GLX_RGBA, kAttrib8173, 1}, 0},  // the query fails for the first, though the last would do
        {{GLX_RGBA, GLX_CONFIG_CAVEAT, GLX_NONE}, 0},
        {{GLX_RGBA, GLX_FBCONFIG_ID, 1}, 0},
    };
    for (const auto& [attributes, expected] : cases) {
        EXPECT_EQ(chooseVisual(attributes), expected) << testing::PrintToString(attributes);
    }
    // A null list gives no visual, unlike the empty list in the table, which finds config 5.
    EXPECT_EQ(glXChooseVisual(display, 0, nullptr), nullptr);
}

TEST_F(Visuals, TheChoiceWeighsWhatWasAskedForAgainstWhatWasNot) {
    const struct {
        const char* what;
        std::vector<int> asked;
        Attributes first;
        Attributes second;
        // 1 stands for `first` and 2 for `second`. A tie goes to 1, so a winner of 2 shows that
        // the second is strictly better, while a winner of 1 shows only that the second is not.
        // The sixth red bit therefore outweighs three alpha bits nobody asked for, and is worth at
        // most four.
        int winner;
    } cases[] = {
        {"a tie", {}, {}, {}, 1},
        {"unwanted bits", {}, {{GLX_DEPTH_SIZE, 2}}, {{GLX_ACCUM_RED_SIZE, 1}}, 2},
        {"a red bit is worth more than three others",
         {GLX_RED_SIZE, 1},
         {{GLX_RED_SIZE, 5}},
         {{GLX_RED_SIZE, 6}, {GLX_ALPHA_SIZE, 3}},
         2},
        {"but not more than four",
         {GLX_RED_SIZE, 1},
         {{GLX_RED_SIZE, 5}},
         {{GLX_RED_SIZE, 6}, {GLX_ALPHA_SIZE, 4}},
         1},
        {"a depth bit is worth more than one",
         {GLX_DEPTH_SIZE, 1},
         {{GLX_DEPTH_SIZE, 16}},
         {{GLX_DEPTH_SIZE, 17}, {GLX_AUX_BUFFERS, 1}},
         2},
        {"the smallest stencil that will do",
         {GLX_STENCIL_SIZE, 1},
         {{GLX_STENCIL_SIZE, 8}},
         {{GLX_STENCIL_SIZE, 4}},
         2},
        {"close below the limit",
         {kAttrib8172, 5000},
         {{kAttrib8172, 3000}},
         {{kAttrib8172, 4500}},
         2},
        {"never above it", {kAttrib8172, 5000}, {{kAttrib8172, 6000}}, {{kAttrib8172, 3000}}, 2},
    };
    for (auto [what, asked, first, second, winner] : cases) {
        connectWithConfigs({first, second});
        // Without GLX_RGBA the list would ask for a colour-index visual. It can go at the end,
        // since the place of an entry among different attributes does not matter.
        asked.push_back(GLX_RGBA);
        EXPECT_EQ(chooseVisual(asked), winner) << what;
    }
}

}  // namespace
}  // namespace qor::test
