// Replies that claim more than the object that a query copies, on every road. A stand-in in front
// of the headless server inflates them, for the program's own connection and for those of the core
// module alike.

#include "support/gl_window.h"
#include "support/object_queries.h"
#include "support/scoped_env.h"
#include "support/x_errors.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "server/stand_in_server.h"

namespace qor::test {
namespace {

using standin::Action;
using standin::StandInServer;
using standin::WireBytes;
using standin::WireRequest;

struct Road {
    const char* name;
    int screens;  ///< 0: the inflating server alone, whose contexts are indirect.
    const char* xinerama = nullptr;
};

constexpr Road kRoads[] = {
    {.name = "indirect", .screens = 0},
    {.name = "direct", .screens = 1},
    {.name = "forwarding", .screens = 3, .xinerama = "singlethread"},
    {.name = "recording", .screens = 4},
};

// Where a reply has its count of values, and the width, height and depth of an image.
constexpr size_t kCount = 12;
constexpr size_t kWidth = 16;
constexpr size_t kHeight = 20;
constexpr size_t kDepth = 24;
/// More than any of the objects, however they have grown.
constexpr size_t kExtraData = 4096;

/// Four times as many values or pixels in each of `fields`, and data for all of them.
Action inflated(const std::vector<size_t>& fields) {
    return Action::rewrite([fields](WireBytes& reply) {
        for (const size_t field : fields) reply.set(field, std::max(reply.at(field) * 4, 8U));
        reply.append(WireBytes().zeros(kExtraData));
    });
}

/// Inflates the replies to requests whose last word is `pname`, and no others.
StandInServer::Script inflatedFor(uint32_t pname, std::vector<size_t> fields) {
    return [pname, fields](const WireRequest& request) {
        if (request.at(request.size() - 4) != pname) return Action::forward();
        return inflated(fields);
    };
}

class InflatedReplies : public testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        inflater_.emplace(headless_.displayName(),
                          standin::StandInOptions{.vendor = standin::kOtherVendor,
                                                  .directAccess = false,
                                                  .screens = 2,
                                                  .keepLog = false});
        for (const int pixelMap : {125, 126, 127}) inflater_->onGlx(pixelMap, inflated({kCount}));
        for (const int map : {120, 121, 122})
            inflater_->onGlx(map, inflatedFor(GL_COEFF, {kCount}));
        inflater_->onGlx(117, inflatedFor(GL_COMPRESSED_TEXTURE_FORMATS, {kCount}));
        inflater_->onGlx(135, inflated({kWidth, kHeight, kDepth}));
        inflater_->onGlx(160, inflated({kWidth}));

        std::string displayName = inflater_->displayName();
        if (GetParam().screens > 0) {
            if (GetParam().xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", GetParam().xinerama);
            wall_.emplace(displayName,
                          standin::StandInOptions{.screens = GetParam().screens, .keepLog = false});
            displayName = wall_->displayName();
        }
        display_ = openDisplay(displayName);
        gl_.emplace(display_.get(), Rect{10, 10, 300, 40});
        ASSERT_EQ(glXIsDirect(display_.get(), gl_->context) == True, GetParam().screens > 0);
    }

    void TearDown() override {
        gl_.reset();
        display_.reset();
    }

    StandInServer& inflater() { return *inflater_; }

private:
    HeadlessServer headless_;
    std::optional<StandInServer> inflater_;
    std::optional<ScopedEnv> xinerama_;
    std::optional<StandInServer> wall_;
    XOwned<Display> display_;
    std::optional<GlWindow> gl_;
};

TEST_P(InflatedReplies, WriteNoMoreThanTheObject) {
    for (const ObjectQuery& each : makeQueriedObjects()) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(bytesWrittenBy(each.query), each.size);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// The answers that size the objects claim 16 values, as a damaged reply could, and their first
/// data word would make each object far larger. An answer that is not well formed is none, and
/// nothing is stored.
TEST_P(InflatedReplies, TakeNoSizeAnswerThatIsNotWellFormed) {
    const std::vector<ObjectQuery> queries = makeQueriedObjects();
    const auto damagingSizes = [](const StandInServer::Script& object) {
        return [object](const WireRequest& request) {
            switch (request.at(request.size() - 4)) {
                case GL_ORDER:
                case GL_TEXTURE_WIDTH:
                case GL_TEXTURE_HEIGHT:
                case GL_TEXTURE_COMPRESSED_IMAGE_SIZE:
                case GL_NUM_COMPRESSED_TEXTURE_FORMATS:
                case GL_PIXEL_MAP_R_TO_R_SIZE:
                case GL_PIXEL_MAP_A_TO_A_SIZE:
                    return Action::rewrite([](WireBytes& reply) {
                        reply.set(kCount, 16);
                        for (int i = 0; i < 16; ++i) reply.append(WireBytes().u32(64));
                    });
                default: return object(request);
            }
        };
    };
    inflater().onGlx(117, damagingSizes(inflatedFor(GL_COMPRESSED_TEXTURE_FORMATS, {kCount})));
    inflater().onGlx(122, damagingSizes(inflatedFor(GL_COEFF, {kCount})));
    inflater().onGlx(139, damagingSizes(Action::forward()));
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

INSTANTIATE_TEST_SUITE_P(, InflatedReplies, testing::ValuesIn(kRoads),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace qor::test
