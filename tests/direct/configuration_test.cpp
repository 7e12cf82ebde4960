// Pixel formats, and which configurations go together.

#include <gmock/gmock.h>

#include <GL/glx.h>

#include "base/heap.h"
#include "context/process_settings.h"
#include "direct/config_search.h"
#include "direct/pix_format.h"

namespace qor {
namespace {

using testing::ElementsAre;

constexpr GlxFBConfig kUsual = {
    .redSize = 8,
    .greenSize = 8,
    .blueSize = 8,
    .alphaSize = 8,
    .accumRedSize = 16,
    .accumGreenSize = 16,
    .accumBlueSize = 16,
    .accumAlphaSize = 16,
    .bufferSize = 32,
    .depthSize = 24,
    .stencilSize = 8,
    .renderTypeBits = GLX_RGBA_BIT,
    .redMask = 0xFF0000,
    .greenMask = 0xFF00,
    .blueMask = 0xFF,
};

HeapPtr<PixFormat> formatOf(GlxFBConfig& config) {
    EXPECT_TRUE(createPixFormat(config));
    return HeapPtr<PixFormat>(config.pixFormat);
}

TEST(PixFormat, PlacesTheChannelsAndGivesAlphaWhatIsLeft) {
    GlxFBConfig config = kUsual;
    const HeapPtr<PixFormat> format = formatOf(config);
    EXPECT_THAT((std::array{format->redShift, format->greenShift, format->blueShift,
                            format->alphaShift, format->accumSize}),
                ElementsAre(16, 8, 0, 24, 64));
    EXPECT_EQ(format->alphaMask, 0xFF000000);

    config = kUsual;
    config.renderTypeBits = GLX_COLOR_INDEX_BIT;
    const HeapPtr<PixFormat> indexed = formatOf(config);
    EXPECT_THAT((std::array{indexed->redSize, indexed->alphaShift, indexed->accumSize,
                            indexed->bufferSize}),
                ElementsAre(0, 0, 0, 32));
}

TEST(Compatibility, IsStricterAcrossScreensThanBetweenContextAndDrawable) {
    const struct {
        int GlxFBConfig::*attribute;
        int value;
        bool asDrawable;
        bool onAnotherScreen;
    } cases[] = {
        {&GlxFBConfig::auxBuffers, 2, true, true},
        {&GlxFBConfig::depthSize, 0, true, true},
        {&GlxFBConfig::stencilSize, 0, true, true},
        {&GlxFBConfig::accumAlphaSize, 0, true, false},
        {&GlxFBConfig::samples, 4, true, false},
        {&GlxFBConfig::renderTypeBits, GLX_RGBA_BIT | GLX_COLOR_INDEX_BIT, true, false},
        {&GlxFBConfig::renderTypeBits, GLX_COLOR_INDEX_BIT, false, false},
        {&GlxFBConfig::bufferSize, 24, false, false},
        {&GlxFBConfig::alphaSize, 0, false, false},
        {&GlxFBConfig::depthSize, 16, false, false},
        {&GlxFBConfig::stencilSize, 1, false, false},
        {&GlxFBConfig::accumGreenSize, 8, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        GlxFBConfig ours = kUsual;
        GlxFBConfig theirs = kUsual;
        theirs.*row.attribute = row.value;
        const HeapPtr<PixFormat> formats[] = {formatOf(ours), formatOf(theirs)};
        GlxClientContext context{};
        context.renderType = GLX_RGBA_TYPE;
        context.fbConfig = &ours;

        EXPECT_EQ(checkCtxDrawableCompatibilty(context, {.fbConfig = &theirs}), row.asDrawable);
        EXPECT_EQ(panoramiXCheckFBConfigCompatibilty(theirs, ours), row.onAnotherScreen);
    }
}

/// Three screens of three like configurations. Only screen 0 lists visuals.
class CounterpartSearch : public testing::Test {
protected:
    static constexpr int kCount = 3;

    CounterpartSearch() {
        for (int screen = 0; screen < kCount; ++screen) {
            std::fill_n(configs[screen], kCount, kUsual);
            screens[screen].configs = configs[screen];
            screens[screen].configsLength = screens[screen].configCount = kCount;
            configs[0][screen].fbconfigId = 10 + screen;
            configs[0][screen].visualId = 20 + screen;
        }
    }
    ~CounterpartSearch() override { __glXineramaDisabled = multiScreenWasOff_; }

    GlxFBConfig configs[kCount][kCount];
    GlxScreenRecord screens[kCount] = {};
    const GlxDisplayPrivate display{.screenCount = kCount, .screens = screens};

private:
    const bool multiScreenWasOff_ = __glXineramaDisabled;
};

TEST_F(CounterpartSearch, PrefersTheSamePositionThenTheFirstThatFits) {
    configs[2][0].bufferSize = configs[2][2].bufferSize = 16;
    const auto found = __glXPanomaraiXFindFBConfig(display, 12).value_or(PerScreenConfigs{});
    EXPECT_THAT(std::span(found).first(kCount),
                ElementsAre(&configs[0][2], &configs[1][2], &configs[2][1]));

    EXPECT_FALSE(__glXPanomaraiXFindFBConfig(display, 13));
    configs[2][1].bufferSize = 16;
    EXPECT_FALSE(__glXPanomaraiXFindFBConfig(display, 12));
}

TEST_F(CounterpartSearch, LendsAVisualOfTheFirstScreenOnlyWithMultiScreenOff) {
    EXPECT_EQ(cglxGetVisualConfig(display, 1, 21), nullptr);
    __glXineramaDisabled = true;
    EXPECT_EQ(cglxGetVisualConfig(display, 1, 21), &configs[1][1]);
    EXPECT_EQ(cglxGetVisualConfig(display, 1, None), nullptr);
    EXPECT_EQ(cglxGetVisualConfig(display, kCount, 21), nullptr);
}

}  // namespace
}  // namespace qor
