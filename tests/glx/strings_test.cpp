#include "glx_fixture.h"
#include "support/client_extensions.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

using GlxStrings = GlxTest;

TEST(GlxClient, DescribesItselfWithoutADisplay) {
    EXPECT_STREQ(glXGetClientString(nullptr, GLX_VENDOR), "Qor Works, Inc.");
    EXPECT_THAT(glXGetClientString(nullptr, GLX_VERSION), testing::StartsWith("1.3 "));
    EXPECT_STREQ(glXGetClientString(nullptr, GLX_EXTENSIONS),
                 "GLX_EXT_visual_info GLX_QOR_get_transparent_index GLX_QOR_init_threads "
                 "GLX_QOR_disable_xinerama GLX_SGIX_fbconfig GLX_SGI_make_current_read "
                 "GLX_SGIX_pbuffer GLX_ARB_multisample GLX_QORX_dri ");
    EXPECT_EQ(glXGetClientString(nullptr, GLX_EXTENSIONS + 1), nullptr);
}

TEST(GlxClient, NamesOnlyTheExtensionsWhoseEntryPointsAProgramFinds) {
    EXPECT_THAT(glxUnservedIn(glXGetClientString(nullptr, GLX_EXTENSIONS)), IsEmpty());
    for (const GlxExtension& extension : kGlxExtensions) {
        SCOPED_TRACE(extension.name);
        std::vector<std::string_view> missing;
        for (const std::string_view name : namesIn(extension.entryPoints)) {
            if (!isExported(name)) missing.push_back(name);
        }
        // The table is held to in both directions: an exported extension may lack no entry point,
        // and any other must lack at least one, so an entry fails here once its last function
        // appears.
        if (extension.reach == GlxReach::Exported) {
            EXPECT_THAT(missing, IsEmpty());
        } else {
            EXPECT_THAT(missing, Not(IsEmpty())) << "all there now: name it";
        }
    }
}

TEST(GlxClient, FindsItsOwnFunctionsAndNobodyElses) {
    const auto find = [](const char* name) {
        return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
    };
    EXPECT_EQ(find("glXCreateContext"), reinterpret_cast<void*>(&glXCreateContext));
    EXPECT_EQ(find("glVertex3f"), reinterpret_cast<void*>(&glVertex3f));
    for (const char* name : {"glNoSuchCommand", "__glXCreateContext", "XOpenDisplay", ""}) {
        EXPECT_EQ(find(name), nullptr) << name;
    }
    EXPECT_EQ(find(nullptr), nullptr);
}

TEST_F(GlxStrings, AreFetchedOnceAndTheVendorOnceForAllScreens) {
    connect({.screens = 2, .glxExtensions = "GLX_SGIX_pbuffer"});
    const char* vendor = glXQueryServerString(display, 0, GLX_VENDOR);
    const char* usable = glXQueryExtensionsString(display, 1);
    EXPECT_STREQ(vendor, kQorVendor);
    // Empties the log of the first fetches, so that the check at the end sees only requests made
    // by the repeated queries.
    takeLog();

    EXPECT_EQ(glXQueryServerString(display, 1, GLX_VENDOR), vendor);
    EXPECT_EQ(glXQueryExtensionsString(display, 1), usable);
    EXPECT_STREQ(glXQueryServerString(display, 1, GLX_EXTENSIONS), "GLX_SGIX_pbuffer");
    // With two screens only 0 and 1 are valid; the numbers on either side get null, and no request
    // is sent for them.
    EXPECT_EQ(glXQueryServerString(display, 2, GLX_VENDOR), nullptr);
    EXPECT_EQ(glXQueryServerString(display, -1, GLX_VENDOR), nullptr);
    EXPECT_EQ(glXQueryServerString(display, 0, GLX_EXTENSIONS + 1), nullptr);
    EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(GlxStrings, UsableExtensionsAreThoseOfBothSidesInTheOrderOfTheShorterList) {
    const std::string two = "GLX_SGIX_pbuffer  GLX_SGIX_fbconfig_2 GLX_SGIX GLX_EXT_visual_info";
    const std::pair<std::string, const char*> cases[] = {
        {two, "GLX_SGIX_pbuffer GLX_EXT_visual_info "},
        {two + " " + std::string(300, 'x'), "GLX_EXT_visual_info GLX_SGIX_pbuffer "},
        {"GLX_QORX_dri", "GLX_QORX_dri "},
        {"GLX_SGI_video_sync GLX_SGIX_pbuffer", "GLX_SGIX_pbuffer "},
        {"GLX_other", ""},
        {"", ""},
    };
    for (const auto& [offered, usable] : cases) {
        connect({.glxExtensions = offered});
        EXPECT_STREQ(glXQueryExtensionsString(display, 0), usable) << offered;
    }
}

TEST_F(GlxStrings, ABadReplyIsNotKeptAndAnUnterminatedOneIsTerminated) {
    connect();
    ASSERT_TRUE(glXQueryVersion(display, nullptr, nullptr));
    const auto answer = [&](uint32_t claimedSize) {
        server().onGlx(glx::kQueryServerString, Action::reply(WireBytes().u32(0, claimedSize),
                                                              WireBytes().text("1.3 more")));
    };
    server().onGlx(glx::kQueryServerString, refusal());
    EXPECT_EQ(glXQueryExtensionsString(display, 0), nullptr);
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadMatch));
    for (const uint32_t tooLong : {9U, UINT32_MAX}) {
        answer(tooLong);
        EXPECT_EQ(glXQueryServerString(display, 0, GLX_VERSION), nullptr);
    }
    // Three bytes of the text carry no terminator, so the client has to add one. This query
    // succeeds only if the failures before it were not remembered.
    answer(3);
    EXPECT_STREQ(glXQueryServerString(display, 0, GLX_VERSION), "1.3");
}

}  // namespace
}  // namespace qor::test
