// Replies that claim more than the object that a query copies, and damaged answers to the queries
// of its size, on every road. A stand-in in front of the headless server does both, for the
// program's own connection and for those of the core module alike.

#include "support/gl_window.h"
#include "support/object_queries.h"
#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/x_errors.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "server/stand_in_server.h"

namespace qor::test {
namespace {

using standin::Action;
using standin::StandInServer;
using standin::WireBytes;
using standin::WireRequest;

// Where a reply has its count of values, a lone value, and the width, height and depth of an image.
constexpr size_t kCount = 12;
constexpr size_t kLoneValue = 16;
constexpr size_t kWidth = 16;
constexpr size_t kHeight = 20;
constexpr size_t kDepth = 24;
constexpr size_t kData = 32;
/// More than any of the objects, however they have grown.
constexpr size_t kExtraData = 4096;

/// Four times as many values or pixels in each of `fields`, and data for all of them.
void inflate(WireBytes& reply, const std::vector<size_t>& fields) {
    for (const size_t field : fields) reply.set(field, std::max(reply.at(field) * 4, 8U));
    reply.append(WireBytes().zeros(kExtraData));
}

/// What a reply brings: an object that some query copies whole, a size of one, or neither.
enum class Brings { kOther, kObject, kSize };

struct Asked {
    Brings brings;
    std::vector<size_t> fields;  ///< Of an object, those that count what it holds.
};

bool isListLength(uint32_t pname) {
    return pname == GL_NUM_COMPRESSED_TEXTURE_FORMATS ||
           (pname >= GL_PIXEL_MAP_I_TO_I_SIZE && pname <= GL_PIXEL_MAP_A_TO_A_SIZE);
}

bool isTextureSize(uint32_t pname) {
    return pname == GL_TEXTURE_WIDTH || pname == GL_TEXTURE_HEIGHT || pname == GL_TEXTURE_DEPTH ||
           pname == GL_TEXTURE_COMPRESSED_IMAGE_SIZE;
}

Asked whatIsAsked(int opcode, const WireRequest& request) {
    const uint32_t last = request.at(request.size() - 4);
    const auto objectIf = [](bool is, std::vector<size_t> fields = {kCount}) {
        return is ? Asked{Brings::kObject, std::move(fields)} : Asked{Brings::kOther, {}};
    };
    switch (opcode) {
        case 117:
            return isListLength(last) ? Asked{Brings::kSize, {}}
                                      : objectIf(last == GL_COMPRESSED_TEXTURE_FORMATS);
        case 122:
            if (last == GL_ORDER) return {Brings::kSize, {}};
            [[fallthrough]];
        case 120:
        case 121: return objectIf(last == GL_COEFF);
        case 125:
        case 126:
        case 127: return objectIf(true);
        case 135: return objectIf(true, {kWidth, kHeight, kDepth});
        case 139: return {isTextureSize(last) ? Brings::kSize : Brings::kOther, {}};
        case 160: return objectIf(true, {kWidth});
        default: return {Brings::kOther, {}};
    }
}

std::vector<uint32_t> sizesIn(const WireBytes& reply) {
    const uint32_t count = reply.at(kCount);
    if (count == 1) return {reply.at(kLoneValue)};
    std::vector<uint32_t> sizes;
    for (size_t offset = kData; offset < reply.size() && sizes.size() < count; offset += 4) {
        sizes.push_back(reply.at(offset));
    }
    return sizes;
}

/// The reply with a count of `count`, and `data` in place of its own.
void reshape(WireBytes& reply, uint32_t count, const std::vector<uint32_t>& data) {
    reply.resize(kData).set(kCount, count);
    for (const uint32_t word : data) reply.u32(word);
}

/// A well-formed reply of these sizes. A lone one travels in the header.
void setSizes(WireBytes& reply, const std::vector<uint32_t>& sizes) {
    if (sizes.size() != 1) return reshape(reply, sizes.size(), sizes);
    reshape(reply, 1, {});
    reply.set(kLoneValue, sizes.front());
}

std::vector<uint32_t> eachOf(const WireBytes& reply, uint32_t (*change)(uint32_t)) {
    std::vector<uint32_t> sizes = sizesIn(reply);
    for (uint32_t& size : sizes) size = change(size);
    return sizes;
}

uint32_t larger(uint32_t size) { return std::max(size * 4, 8U); }

/// A way to damage the answers to the size queries.
struct SizeDamage {
    const char* name;
    void (*damage)(WireBytes& reply);
};

/// Answers that are not well formed. Such sizes as they have are negative, or four times the real
/// ones.
constexpr SizeDamage kMalformedSizes[] = {
    {"no values", [](WireBytes& reply) { reshape(reply, 0, {}); }},
    {"sixteen values",
     [](WireBytes& reply) {
         reshape(reply, 16, std::vector<uint32_t>(16, larger(sizesIn(reply).front())));
     }},
    {"another count",
     [](WireBytes& reply) {
         std::vector<uint32_t> sizes = eachOf(reply, larger);
         sizes.resize(sizes.size() == 1 ? 2 : 1, sizes.front());
         setSizes(reply, sizes);
     }},
    {"a huge count", [](WireBytes& reply) { reshape(reply, 1U << 30, eachOf(reply, larger)); }},
    {"data beyond the count",
     [](WireBytes& reply) {
         const std::vector<uint32_t> sizes = eachOf(reply, larger);
         reshape(reply, sizes.size(), sizes);
         reply.u32(sizes.front());
     }},
    {"a negative size",
     [](WireBytes& reply) {
         setSizes(reply, eachOf(reply, [](uint32_t size) { return size == 0 ? -1U : -size; }));
     }},
};

/// Well-formed answers of sizes that the objects' own replies contradict.
constexpr SizeDamage kLargerSizes[] = {
    {"a larger size", [](WireBytes& reply) { setSizes(reply, eachOf(reply, larger)); }},
    {"a huge size",
     [](WireBytes& reply) {
         setSizes(reply, eachOf(reply, [](uint32_t) -> uint32_t { return INT32_MAX; }));
     }},
};
constexpr SizeDamage kSmallerSize[] = {
    {"a smaller size", [](WireBytes& reply) {
         setSizes(reply, eachOf(reply, [](uint32_t size) { return size / 2; }));
     }}};

/// Sizes that each pass for an object's, though together they make more values than a server
/// counts.
constexpr SizeDamage kUncountableSizes[] = {
    {"each size 65536", [](WireBytes& reply) {
         setSizes(reply, eachOf(reply, [](uint32_t) -> uint32_t { return 1U << 16; }));
     }}};

/// What the inflating server does to the replies that it lets through. It may change between
/// queries.
class Harm {
public:
    void set(bool inflateObjects, const SizeDamage* sizeDamage) {
        const std::lock_guard lock(mutex_);
        inflateObjects_ = inflateObjects;
        sizeDamage_ = sizeDamage;
    }

    StandInServer::Script scriptFor(int opcode) {
        return [this, opcode](const WireRequest& request) {
            const Asked asked = whatIsAsked(opcode, request);
            if (asked.brings == Brings::kOther) return Action::forward();
            return Action::rewrite([this, asked](WireBytes& reply) { apply(asked, reply); });
        };
    }

private:
    void apply(const Asked& asked, WireBytes& reply) {
        const std::lock_guard lock(mutex_);
        if (asked.brings == Brings::kObject && inflateObjects_) inflate(reply, asked.fields);
        // A refusal has no size to damage.
        const bool hasSizes = reply.at(kCount) > 0;
        if (asked.brings == Brings::kSize && sizeDamage_ && hasSizes) sizeDamage_->damage(reply);
    }

    std::mutex mutex_;
    bool inflateObjects_ = true;
    const SizeDamage* sizeDamage_ = nullptr;
};

class InflatedReplies : public testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        inflater_.emplace(headless_.displayName(),
                          standin::StandInOptions{.vendor = standin::kOtherVendor,
                                                  .directAccess = false,
                                                  .screens = 2,
                                                  .keepLog = false});
        // The objects' sizes are learnt from well-formed answers.
        harm_.set(true, nullptr);
        for (const int opcode : {117, 120, 121, 122, 125, 126, 127, 135, 139, 160}) {
            inflater_->onGlx(opcode, harm_.scriptFor(opcode));
        }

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
        objects_ = makeQueriedObjects();
    }

    void TearDown() override {
        gl_.reset();
        display_.reset();
    }

    /// Each query under `damage` to the answers of the size queries, with the objects' replies
    /// inflated or as they are; `check(bytes written, object)` for each.
    void expectForEach(std::span<const SizeDamage> damages, std::initializer_list<bool> inflations,
                       const std::function<void(size_t, const ObjectQuery&)>& check) {
        expectForEach(objects_, damages, inflations, check);
    }

    /// The same for these queries alone.
    void expectForEach(std::span<const ObjectQuery> queries, std::span<const SizeDamage> damages,
                       std::initializer_list<bool> inflations,
                       const std::function<void(size_t, const ObjectQuery&)>& check) {
        for (const SizeDamage& damage : damages) {
            for (const bool inflateObjects : inflations) {
                SCOPED_TRACE(testing::Message()
                             << damage.name << " in the size answers, and the objects' replies "
                             << (inflateObjects ? "inflated" : "as they are"));
                harm_.set(inflateObjects, &damage);
                for (const ObjectQuery& each : queries) {
                    SCOPED_TRACE(each.name);
                    check(bytesWrittenBy(each.query), each);
                }
                harm_.set(true, nullptr);
                EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
            }
        }
    }

    std::vector<ObjectQuery> objects_;

private:
    HeadlessServer headless_;
    Harm harm_;
    std::optional<StandInServer> inflater_;
    std::optional<ScopedEnv> xinerama_;
    std::optional<StandInServer> wall_;
    XOwned<Display> display_;
    std::optional<GlWindow> gl_;
};

TEST_P(InflatedReplies, WriteNoMoreThanTheObject) {
    for (const ObjectQuery& each : objects_) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(bytesWrittenBy(each.query), each.size);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

TEST_P(InflatedReplies, TakeASizeAnswerThatIsNotWellFormedForNone) {
    expectForEach(kMalformedSizes, {false, true},
                  [](size_t written, const ObjectQuery&) { EXPECT_EQ(written, 0U); });
}

TEST_P(InflatedReplies, StoreNoMoreThanBothAnswersHold) {
    const auto withinObject = [](size_t written, const ObjectQuery& object) {
        EXPECT_LE(written, object.size);
    };
    expectForEach(kLargerSizes, {false}, withinObject);
    // Where both answers claim more than the object, nothing tells the library otherwise.
    expectForEach(kSmallerSize, {false, true}, withinObject);
}

/// Orders of 65536 by 65536 are too many coefficients for any server, whatever the reply brings.
TEST_P(InflatedReplies, TakeAMapOfMoreCoefficientsThanAServerCountsForNone) {
    constexpr GLfloat kCorners[16] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1};
    glMap2f(GL_MAP2_COLOR_4, 0, 1, 4, 2, 0, 1, 8, 2, kCorners);
    const ObjectQuery surface = {
        "glGetMapfv of a surface of colours", sizeof(kCorners),
        [](void* to) { glGetMapfv(GL_MAP2_COLOR_4, GL_COEFF, static_cast<GLfloat*>(to)); }};
    ASSERT_EQ(bytesWrittenBy(surface.query), surface.size);
    expectForEach({&surface, 1}, kUncountableSizes, {false, true},
                  [](size_t written, const ObjectQuery&) { EXPECT_EQ(written, 0U); });
}

INSTANTIATE_TEST_SUITE_P(, InflatedReplies, testing::ValuesIn(kRoads),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace qor::test
