// The queries and the choice of framebuffer configurations.

#include "glx_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

using FbConfigs = GlxTest;

// GLX_DONT_CARE is an unsigned constant with all bits set, so it becomes -1 here and fits an int
// attribute list.
constexpr int kDontCare = static_cast<int>(GLX_DONT_CARE);

// Each attribute gets a value of its own, counted up from 100 (GLX_BUFFER_SIZE 100, GLX_LEVEL 101,
// GLX_DOUBLEBUFFER 102), so a value stored under the wrong attribute shows as a mismatch.
TEST_F(FbConfigs, EveryAttributeComesBackAsTheServerGaveIt) {
    constexpr int kUnknown = 0x8170;
    const std::pair<int, int> ranges[] = {
        {GLX_BUFFER_SIZE, GLX_LEVEL},
        {GLX_DOUBLEBUFFER, GLX_ACCUM_ALPHA_SIZE},
        {GLX_CONFIG_CAVEAT, GLX_CONFIG_CAVEAT},
        {GLX_X_VISUAL_TYPE, GLX_TRANSPARENT_ALPHA_VALUE},
        {GLX_VISUAL_ID, GLX_VISUAL_ID},
        {GLX_DRAWABLE_TYPE, GLX_FBCONFIG_ID},
        {GLX_MAX_PBUFFER_WIDTH, GLX_OPTIMAL_PBUFFER_HEIGHT_SGIX},
        {kUnknown, kAttrib8173},
        {GLX_SAMPLE_BUFFERS_ARB, GLX_SAMPLES_ARB},
    };
    Attributes given;
    int next = 100;
    for (const auto& [first, last] : ranges) {
        for (int attribute = first; attribute <= last; ++attribute) given[attribute] = next++;
    }
    // The first configuration has nothing but the fixture's defaults. The second carries the
    // values, which also replace the defaults for its ID, visual and types, so it is read by
    // position and not by ID.
    connectWithConfigs({{}, given});

    int count = 0;
    const XOwned<GLXFBConfig> configs(glXGetFBConfigs(display, 0, &count));
    ASSERT_EQ(count, 2);
    GLXFBConfig config = configs.get()[1];
    // These three must fail without a write: attributeOf starts from kUntouched and hands it back.
    // The server did send a value for kUnknown, but none for GLX_RGBA or GLX_SCREEN. The reply is
    // already built, so this changes the expectations alone.
    given[kUnknown] = given[GLX_RGBA] = given[GLX_SCREEN] = kUntouched;
    for (const auto& [attribute, value] : given) {
        EXPECT_EQ(attributeOf(config, attribute), value) << attribute;
    }

    int value = kUntouched;
    EXPECT_EQ(glXGetFBConfigAttribSGIX(display, config, GLX_RGBA, &value), GLX_BAD_ATTRIBUTE);
    EXPECT_EQ(glXGetFBConfigAttrib(display, nullptr, GLX_LEVEL, &value), GLX_BAD_VISUAL);
    // Without a configuration, GLX_USE_GL still has an answer, False, where GLX_LEVEL is an error.
    EXPECT_EQ(glXGetFBConfigAttrib(display, nullptr, GLX_USE_GL, &value), Success);
    EXPECT_EQ(value, False);
    EXPECT_EQ(glXGetVisualFromFBConfigSGIX(display, nullptr), nullptr);
}

// The IDs are the positions in this list, counted from 1. Whatever an entry leaves out comes from
// connectWithConfigs or is not sent.
TEST_F(FbConfigs, TheChoiceFilters) {
    connectWithConfigs({
        /* 1 */ {{kAttrib8172, 120}},
        /* 2 */ {{GLX_DOUBLEBUFFER, True}, {GLX_RED_SIZE, 8}, {GLX_DEPTH_SIZE, 24}},
        /* 3 */ {{GLX_STENCIL_SIZE, 8}, {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT | GLX_PBUFFER_BIT}},
        /* 4 */ {{GLX_LEVEL, -1}},
        /* 5 */ {{GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT}, {GLX_VISUAL_ID, None}},
        /* 6 */ {{GLX_RENDER_TYPE, GLX_COLOR_INDEX_BIT}},
        /* 7 */ {{GLX_TRANSPARENT_TYPE, GLX_TRANSPARENT_RGB}},
    });
    // With no attributes, 4 falls to its level, 5 to its missing window bit, 6 to its render type
    // and 7 to its transparency. Of a repeated attribute the last value counts: red 9 and then 8
    // finds 2. A configuration's ID overrides all else, so 6 comes despite red 99. A visual's ID
    // lets in 7 without red, yet 2 still comes for its red size.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{}, {1, 2, 3}},
        {{GLX_DOUBLEBUFFER, False}, {1, 3}},
        {{GLX_RED_SIZE, 9, GLX_RED_SIZE, 8}, {2}},
        {{GLX_RED_SIZE, -2}, {}},
        {{GLX_DEPTH_SIZE, 16}, {2}},
        {{GLX_STENCIL_SIZE, 1}, {3}},
        {{GLX_LEVEL, -1}, {4}},
        {{GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT}, {3, 5}},
        {{GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT | GLX_WINDOW_BIT}, {3}},
        {{GLX_RENDER_TYPE, GLX_COLOR_INDEX_BIT}, {6}},
        {{kAttrib8172, 100}, {2, 3}},
        {{kAttrib8173, GL_DONT_CARE}, {}},
        {{GLX_OPTIMAL_PBUFFER_WIDTH_SGIX, 99}, {1, 2, 3}},
        {{GLX_FBCONFIG_ID, 6, GLX_RED_SIZE, 99}, {6}},
        {{GLX_FBCONFIG_ID, 8}, {}},
        {{GLX_FBCONFIG_ID, kDontCare}, {1, 2, 3}},
        {{GLX_VISUAL_ID, static_cast<int>(visual(7).visualid), GLX_RED_SIZE, 8}, {2, 7}},
        {{GLX_RGBA, True}, {}},
    };
    for (const auto& [attributes, ids] : cases) {
        EXPECT_THAT(chooseIds(attributes), UnorderedElementsAreArray(ids))
            << testing::PrintToString(attributes);
    }
    // Either value lifts a criterion. 4 and 6 stay out, because the level and the render type are
    // not among those lifted.
    for (const int any : {kDontCare, GL_DONT_CARE}) {
        EXPECT_THAT(chooseIds({GLX_RED_SIZE, any, GLX_DEPTH_SIZE, any, GLX_DOUBLEBUFFER, any,
                               GLX_DRAWABLE_TYPE, any, GLX_TRANSPARENT_TYPE, any}),
                    UnorderedElementsAreArray({1, 2, 3, 5, 7}));
    }

    // A null list is no filter at all, unlike the empty list above, which applies the defaults and
    // finds three.
    int count = 0;
    EXPECT_TRUE(XOwned<GLXFBConfig>(glXChooseFBConfigSGIX(display, 0, nullptr, &count)));
    EXPECT_EQ(count, 7);
}

// Were a later key to outweigh an earlier one, two configurations would trade places. Number 11 is
// worse only in the last key, so it leads, and number 1 comes last.
TEST_F(FbConfigs, EachSortKeyOutweighsAllLaterOnes) {
    const struct {
        int attribute;
        int better;
        int worse;
    } keys[] = {
        {GLX_CONFIG_CAVEAT, GLX_NONE, GLX_SLOW_CONFIG},
        {GLX_RED_SIZE, 8, 5},
        {GLX_BUFFER_SIZE, 24, 32},
        {GLX_DOUBLEBUFFER, False, True},
        {GLX_AUX_BUFFERS, 0, 1},
        {GLX_SAMPLE_BUFFERS_ARB, 0, 1},
        {GLX_SAMPLES_ARB, 2, 4},
        {GLX_DEPTH_SIZE, 24, 16},
        {GLX_STENCIL_SIZE, 4, 8},
        {GLX_ACCUM_RED_SIZE, 16, 8},
        {GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_DIRECT_COLOR},
    };
    // Configuration n is worse in key n alone. Blue was not asked for, so it must not count.
    std::vector<Attributes> configs;
    for (const auto& worseKey : keys) {
        Attributes& config = configs.emplace_back();
        for (const auto& key : keys) config[key.attribute] = key.better;
        config[worseKey.attribute] = worseKey.worse;
        // Blue falls from 95 in configuration 1 to 45 in 11, against the expected order. If it
        // counted with red, 2 (5 + 90) would pass 11 (8 + 45).
        config[GLX_BLUE_SIZE] = 100 - 5 * static_cast<int>(configs.size());
    }
    connectWithConfigs(configs);
    EXPECT_THAT(chooseIds({GLX_RED_SIZE, 1, GLX_ACCUM_RED_SIZE, 1, GLX_BLUE_SIZE, GL_DONT_CARE}),
                ElementsAre(11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1));
}

// The smaller buffer brings 3 to the front, and its non-conformant caveat does not hold it back.
// It changes places with 1, which leaves 2 ahead of 1; a stable sort would give 3, 1, 2.
TEST_F(FbConfigs, TiesEndWhereTheExchangesLeaveThem) {
    connectWithConfigs({{{GLX_BUFFER_SIZE, 32}},
                        {{GLX_BUFFER_SIZE, 32}},
                        {{GLX_BUFFER_SIZE, 24}, {GLX_CONFIG_CAVEAT, GLX_NON_CONFORMANT_CONFIG}}});
    EXPECT_THAT(chooseIds({}), ElementsAre(3, 2, 1));
}

}  // namespace
}  // namespace qor::test
