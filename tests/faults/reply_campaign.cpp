#include "faults/reply_campaign.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using W = WireBytes;

constexpr unsigned kDefaultReplies = 40;
constexpr unsigned kDefaultSeed = 1;
/// How many times each size reply of an operation is damaged in each way, alone and with others.
constexpr int kSizeRounds = 3;
constexpr uint32_t kGetIntegerv = 117;

// A single value travels in the reply's header, behind the count of 1, and no data follows.
Action loneValue(uint32_t value) { return Action::reply(W().u32(0, 1, value)); }

Action noValues() { return Action::reply(W().u32(0, 0)); }

/// Whether a GetIntegerv asks for a size of what some query copies whole: the length of a list, or
/// the samples of each pixel.
bool asksObjectSize(const WireRequest& request) {
    // The name asked for is the last word of the request, so it is found from the end, whatever
    // comes before it.
    const uint32_t pname = request.at(request.size() - 4);
    return pname == GL_SAMPLES || pname == GL_NUM_COMPRESSED_TEXTURE_FORMATS ||
           pname == GL_NUM_COMPRESSED_GEOM_FORMATS_QORX ||
           pname == GL_NUM_COMPRESSED_GEOM_ATTRIBUTES_QORX ||
           (pname >= GL_PIXEL_MAP_I_TO_I_SIZE && pname <= GL_PIXEL_MAP_A_TO_A_SIZE);
}

// A variable that is set must start with a number, since std::stoul throws otherwise.
unsigned setting(const char* name, unsigned otherwise) {
    const char* text = std::getenv(name);
    return text ? std::stoul(text) : otherwise;
}

/// The caller's memory, with canaries before it and as far behind it as a reply could reach.
class GuardedMemory {
public:
    // To be called before each run. It wipes out what the last run wrote, and written() takes any
    // byte that isn't a canary for a written one.
    Memory refilled() {
        std::ranges::fill(bytes_, kCanary);
        return {&bytes_[kFront]};
    }

    /// From the start of the memory to the last byte that was written.
    std::vector<uint8_t> written() const {
        const auto start = bytes_.begin() + kFront;
        EXPECT_TRUE(std::all_of(bytes_.begin(), start, isCanary)) << "written before its start";
        // Searches from the back, so gaps count as written: writing bytes 0 to 3 and 8 to 11 gives
        // 12 bytes. The result is empty if nothing was touched.
        const auto last = std::find_if_not(bytes_.rbegin(), bytes_.rend() - kFront, isCanary);
        return {start, last.base()};
    }

private:
    static constexpr uint8_t kCanary = 0xC5;
    static constexpr int kFront = 256;
    static constexpr size_t kSize = size_t{128} * 1024;

    static bool isCanary(uint8_t byte) { return byte == kCanary; }

    std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kSize);
};

void script(StandInServer& server, RequestKind request, const StandInServer::Script& answer) {
    const auto code = static_cast<int>(request.code);
    switch (request.family) {
        case RequestKind::kGlx: return server.onGlx(code, answer);
        case RequestKind::kVendor: return server.onVendor(code, answer);
        case RequestKind::kPanoramiX:
            return server.onMajor(
                server.panoramiXCodes().majorOpcode, [=](const WireRequest& each) {
                    return each.minorOpcode() == code ? answer(each) : Action::forward();
                });
    }
}

// The properties have no tags and are told apart by their place alone, so their order is fixed.
// They make 7 + 6 + 5 = 18 words.
WireBytes visualConfig(VisualID visual, int visualClass, int level) {
    return W()
        .u32(visual, visualClass, /*RGBA*/ True, 8, 8, 8, 0)
        .u32(/*accumulation*/ 0, 0, 0, 0, /*double-buffered*/ True, /*stereo*/ False)
        .u32(/*bits*/ 24, 24, 8, /*auxiliary buffers*/ 0, level);
}

// Tagged pairs, 16 of them, which makes 32 words or 128 bytes. Each config in a reply must have
// the same number, because the header states it once for all.
WireBytes fbConfig(int id, VisualID visual, int visualType, int level) {
    return W()
        .u32(GLX_FBCONFIG_ID, id, GLX_VISUAL_ID, visual, GLX_X_VISUAL_TYPE, visualType)
        .u32(GLX_LEVEL, level, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_X_RENDERABLE, True)
        .u32(GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT | GLX_PIXMAP_BIT | GLX_PBUFFER_BIT)
        .u32(GLX_CONFIG_CAVEAT, GLX_NONE, GLX_TRANSPARENT_TYPE, GLX_NONE, GLX_DOUBLEBUFFER, True)
        .u32(GLX_BUFFER_SIZE, 24, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8)
        .u32(GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8);
}

VisualID rootVisualOf(Display* display) { return XVisualIDFromVisual(DefaultVisual(display, 0)); }

}  // namespace

/// Stands between a row's well-formed replies and the client. An operation may get several.
class Saboteur {
public:
    // Replies are counted from 0, so this matches none of them.
    static constexpr int kNoVictim = -1;

    /// What has passed since aimAt().
    struct Tally {
        int replies = 0;
        size_t largestSize = 0;
        std::optional<WireBytes> damagedReply;
    };

    using Harm = std::function<WireBytes(const WireBytes& reply, Random& random)>;

    explicit Saboteur(Random random) : random_(random) {}

    // Lets the damage to sizes depend on the row's seed, although the object was made before the
    // row began.
    void reseed(Random random) {
        const std::lock_guard lock(mutex_);
        random_ = random;
    }

    /// Chooses the reply to be damaged, counted from 0, and how.
    void aimAt(int victim, Harm harm = damaged) {
        const std::lock_guard lock(mutex_);
        victim_ = victim;
        harm_ = std::move(harm);
        // The count starts afresh with the aim, so `victim` means a reply of the next run and not
        // one since the connection was opened.
        tally_ = {};
    }

    Tally tally() {
        const std::lock_guard lock(mutex_);
        return tally_;
    }

    // Returns an action that does the same as the given one, except that its replies go through
    // pass(). The action holds a bare pointer to this object, which the scripts keep alive with a
    // shared_ptr.
    Action intercept(Action action) {
        if (!action.answer) return Action::rewrite([this](WireBytes& reply) { pass(reply); });
        // The old answer is copied into the lambda before the assignment replaces it, so the new
        // one calls the old one and not itself.
        action.answer = [this, answer = action.answer](const WireBytes& realReply) {
            standin::Packets replies = answer(realReply);
            for (WireBytes& reply : replies) pass(reply.pad());
            return replies;
        };
        return action;
    }

private:
    void pass(WireBytes& reply) {
        const std::lock_guard lock(mutex_);
        // With victim 1 and three replies, 0 and 2 pass unharmed and 1 is replaced. A copy is
        // kept, so that a failure can show what was served.
        if (tally_.replies++ == victim_) tally_.damagedReply = reply = harm_(reply, random_);
        // Measured after the damage, since attempt() needs the size that the client really
        // received.
        tally_.largestSize = std::max(tally_.largestSize, reply.size());
    }

    std::mutex mutex_;
    Random random_;
    int victim_ = kNoVictim;
    Harm harm_;
    Tally tally_;
};

void ReplyCampaign::stage(StandInOptions options) {
    options.keepLog = false;
    if (!options.glxExtensions) {
        options.glxExtensions = "GLX_SGIX_fbconfig GLX_SGIX_pbuffer GLX_QOR_get_transparent_index";
    }
    // Given up before connect() replaces the display, because its window and context belong to the
    // old one.
    gl.reset();
    connect(options);
    // Has to come before scriptBackground(), whose config replies name the ID of this visual.
    ASSERT_TRUE(XMatchVisualInfo(display, 0, 24, DirectColor, &overlayVisual));
    scriptBackground();
}

void ReplyCampaign::stageWithContext(const StandInOptions& options) {
    stage(options);
    gl.emplace(display, kPlace);
}

Action ReplyCampaign::visualConfigs() const {
    const W root = visualConfig(rootVisualOf(display), TrueColor, 0);
    // The header tells the number of visuals and the words for each: 2 and 72 / 4 = 18.
    return Action::reply(W().u32(2, root.size() / 4),
                         W(root).append(visualConfig(overlayVisual.visualid, DirectColor, 1)));
}

Action ReplyCampaign::fbConfigs() const {
    const W root = fbConfig(kConfigId, rootVisualOf(display), GLX_TRUE_COLOR, 0);
    const W overlay = fbConfig(kConfigId + 1, overlayVisual.visualid, GLX_DIRECT_COLOR, 1);
    // Here the header counts pairs of 8 bytes and not words: 128 / 8 = 16 attributes for each of
    // the 2 configs.
    return Action::reply(W().u32(2, root.size() / 8), W(root).append(overlay));
}

void ReplyCampaign::scriptBackground() {
    constexpr int kFeedbackBuffer = 105;
    constexpr int kSelectBuffer = 106;
    constexpr int kGetMapiv = 122;
    constexpr int kGetTexParameteriv = 137;
    constexpr int kGetTexLevelParameteriv = 139;
    constexpr int kGetColorTableParameteriv = 149;
    constexpr int kGetConvolutionParameteriv = 152;
    constexpr int kGetHistogramParameteriv = 156;
    constexpr uint32_t kColorTableParameterivSGI = 4100;
    constexpr uint32_t kConvolutionParameterivEXT = 3;
    constexpr uint32_t kHistogramParameterivEXT = 7;
    constexpr int kGetBufferParameter = 0x80F;
    // Requests still on their way must meet the scripts they were sent under, so they are all
    // handled before those are cleared.
    XSync(display, False);
    server().clearScripts();
    for (const int code : std::initializer_list<int>{
             glx::kRender, glx::kCreateContext, glx::kDestroyContext, glx::kSwapBuffers,
             glx::kCreateWindow, glx::kDestroyWindow, glx::kCreatePbuffer, glx::kDestroyPbuffer,
             glx::kDestroyPixmap, kFeedbackBuffer, kSelectBuffer}) {
        server().onGlx(code, Action::swallow());
    }
    server().onGlx(glx::kGetVisualConfigs, visualConfigs());
    server().onGlx(glx::kGetFBConfigs, fbConfigs());
    server().onVendor(glx::kGetFBConfigsSGIX, fbConfigs());
    server().onGlx(glx::kMakeCurrent, contextTag());
    server().onVendor(glx::kDestroyGLXPbufferSGIX, Action::reply());

    // What the library asks on the side: the bound buffer and its size are both 2.
    server().onVendor(kGetBufferParameter, loneValue(2));

    // Each dimension of the objects that some queries copy whole is 2, and so are each order of a
    // map and the samples of a pixel. A size asked for by another name has no answer, as from a
    // server that knows no such name.
    sizes_ = std::make_shared<Saboteur>(Random());
    // Turns a table of names and sizes into a script. Each script holds its own share of the
    // Saboteur, which therefore lives as long as the server may call it.
    const auto sizesOf = [sizes = sizes_](std::map<uint32_t, int32_t> names) {
        return [sizes, answer = valueOfPname(std::move(names))](const WireRequest& request) {
            return sizes->intercept(answer(request));
        };
    };
    server().onGlx(kGetIntegerv, [sizes = sizes_](const WireRequest& request) {
        // Other values are answered without passing the Saboteur. They would otherwise be counted
        // as size replies, and be damaged as such.
        return asksObjectSize(request) ? sizes->intercept(loneValue(2)) : loneValue(2);
    });
    server().onGlx(kGetMapiv, [sizes = sizes_](const WireRequest& request) {
        // The request ends with the target and then the name, so the target is the last word but
        // one.
        const uint32_t target = request.at(request.size() - 8);
        if (request.at(request.size() - 4) != GL_ORDER) return sizes->intercept(noValues());
        // Targets below GL_MAP2_COLOR_4 are maps of one dimension, with a single order that fits
        // the header. The others have two orders, which follow as data.
        if (target < GL_MAP2_COLOR_4) return sizes->intercept(loneValue(2));
        return sizes->intercept(Action::reply(W().u32(0, 2), W().u32(2, 2)));
    });
    server().onGlx(kGetTexLevelParameteriv, sizesOf({{GL_TEXTURE_WIDTH, 2},
                                                     {GL_TEXTURE_HEIGHT, 2},
                                                     {GL_TEXTURE_DEPTH, 2},
                                                     {GL_TEXTURE_COMPRESSED_IMAGE_SIZE, 2}}));
    server().onGlx(kGetTexParameteriv, sizesOf({{GL_DETAIL_TEXTURE_FUNC_POINTS_SGIS, 2},
                                                {GL_SHARPEN_TEXTURE_FUNC_POINTS_SGIS, 2},
                                                {GL_TEXTURE_FILTER4_SIZE_SGIS, 2}}));
    // The core request and the extension's own get the same script, so it doesn't matter which of
    // them the client uses.
    const auto colorTable = sizesOf({{GL_COLOR_TABLE_WIDTH, 2}});
    const auto convolution = sizesOf({{GL_CONVOLUTION_WIDTH, 2}, {GL_CONVOLUTION_HEIGHT, 2}});
    const auto histogram = sizesOf({{GL_HISTOGRAM_WIDTH, 2}});
    server().onGlx(kGetColorTableParameteriv, colorTable);
    server().onVendor(kColorTableParameterivSGI, colorTable);
    server().onGlx(kGetConvolutionParameteriv, convolution);
    server().onVendor(kConvolutionParameterivEXT, convolution);
    server().onGlx(kGetHistogramParameteriv, histogram);
    server().onVendor(kHistogramParameterivEXT, histogram);
}

void ReplyCampaign::expectInStep(Display* connection) {
    XWindowAttributes root{};
    // A round trip whose answer is known from the connection's set-up. If a damaged reply had left
    // bytes unread, or too many had been read, this reply would be misread. The zeros in `root`
    // make a failed call show as well.
    XGetWindowAttributes(connection, DefaultRootWindow(connection), &root);
    EXPECT_EQ(root.width, DisplayWidth(connection, 0)) << "the connection is out of step";
}

void ReplyCampaign::run(const std::vector<Exchange>& rows) {
    const unsigned replies = setting("QOR_CAMPAIGN_REPLIES", kDefaultReplies);
    const unsigned seed = setting("QOR_CAMPAIGN_SEED", kDefaultSeed);
    unsigned number = 0;
    for (const Exchange& row : rows) {
        // Flushed beforehand, so that a crash or a hang can be placed too.
        std::cout << "row " << ++number << ", request " << row.request.code << std::endl;
        // Seeded by the row's place and request, so the damage to a row doesn't depend on how many
        // random numbers the rows before it used.
        std::seed_seq rowSeed{seed, number, row.request.code};
        runRow(row, Random(rowSeed), replies);
        // Also removes the row's script, which refers to `row` and must not outlast it, and makes
        // a new `sizes_` for the next row.
        scriptBackground();
        // The rows share a connection, so what follows a failure would say little about the later
        // rows.
        if (HasFailure()) return;
    }
    // Size damage is not included: 9 rows with the default of 40 are reported as 360.
    std::cout << replies * rows.size() << " damaged replies with seed " << seed << std::endl;
}

void ReplyCampaign::runRow(const Exchange& row, Random random, unsigned replies) {
    // Has a random sequence of its own, so the numbers drawn for the damage don't shift those that
    // choose the victims.
    const auto saboteur = std::make_shared<Saboteur>(Random(random()));
    // GetIntegerv is asked both for a list and for its length.
    const bool asksLengthsToo =
        row.request.family == RequestKind::kGlx && row.request.code == kGetIntegerv;
    script(server(), row.request,
           [saboteur, sizes = sizes_, asksLengthsToo, &row](const WireRequest& request) {
               // The row's script has displaced the background's for GetIntegerv, so questions for
               // a length must be sent to `sizes_` from here.
               if (asksLengthsToo && asksObjectSize(request)) {
                   return sizes->intercept(loneValue(2));
               }
               return saboteur->intercept(row.wellFormedReply(request));
           });

    GuardedMemory memory;
    const auto attempt = [&](bool sizeMayEnlarge) {
        const int64_t result = row.operation(memory.refilled());
        const std::vector<uint8_t> written = memory.written();
        const size_t brought = saboteur->tally().largestSize;
        // A size that was damaged upwards may make the client write more than the row allows, but
        // no more than the largest reply brought: with a capacity of 16 and a reply of 48 bytes,
        // up to 48.
        EXPECT_LE(written.size(), sizeMayEnlarge ? std::max(row.capacity, brought) : row.capacity);
        tracing::takeCalls();
        return std::pair(result, written);
    };
    // Both Saboteurs are aimed at nothing, which also resets their tallies. It leaves them that
    // way, so a later attempt damages just what it aims at itself.
    const auto wellFormed = [&] {
        saboteur->aimAt(Saboteur::kNoVictim);
        sizes_->aimAt(Saboteur::kNoVictim);
        return attempt(false);
    };
    const auto expected = wellFormed();
    const auto expectRecovered = [&](const std::string& after) {
        expectInStep(display);
        // The round trip before this has brought in the errors of the damaged attempt. They are
        // dropped here, so that those found below come from the well-formed run.
        errors.take(display);  // A client that was given a wrong ID may well use it.
        EXPECT_EQ(wellFormed(), expected);
        EXPECT_THAT(errors.takeCodes(display), testing::IsEmpty());
        EXPECT_FALSE(HasFailure()) << after;
    };

    // Taken from the well-formed run just made. The numbers are the ranges from which victims are
    // chosen, and the assertion below keeps the first from being a divisor of zero.
    const int repliesPerCall = saboteur->tally().replies;
    const int sizesPerCall = sizes_->tally().replies;
    ASSERT_GT(repliesPerCall, 0) << "the operation doesn't send this request";
    // Compares with a zero result and no bytes written. An operation that gives this for a good
    // reply couldn't show whether the client has recovered.
    ASSERT_NE(expected, decltype(expected)())
        << "the well-formed reply has no effect, or a size was asked for by the wrong name";
    sizes_->reseed(Random(random()));

    for (unsigned i = 0; i < replies && !HasFailure(); ++i) {
        saboteur->aimAt(static_cast<int>(random() % repliesPerCall));
        attempt(false);
        const std::optional<WireBytes> served = saboteur->tally().damagedReply;
        ASSERT_TRUE(served) << "no damaged reply was served";
        std::ostringstream after;
        after << "after damaged reply " << i << " of " << *served;
        expectRecovered(after.str());
    }

    for (const SizeDamage kind : kSizeDamages) {
        for (const bool withObject : {false, true}) {
            // Goes through the size replies in turn: with 2 of them and 3 rounds, victims 0 to 5
            // hit replies 0, 1, 0, 1, 0, 1. Without size replies the loop doesn't run.
            for (int victim = 0; victim < sizesPerCall * kSizeRounds && !HasFailure(); ++victim) {
                sizes_->aimAt(victim % sizesPerCall, [kind](const WireBytes& reply, Random& r) {
                    return damagedSize(reply, kind, r);
                });
                saboteur->aimAt(withObject ? static_cast<int>(random() % repliesPerCall)
                                           : Saboteur::kNoVictim);
                attempt(mayEnlarge(kind));
                const std::optional<WireBytes> size = sizes_->tally().damagedReply;
                const std::optional<WireBytes> object = saboteur->tally().damagedReply;
                ASSERT_TRUE(size) << "no damaged size was served";
                std::ostringstream after;
                after << "after " << nameOf(kind) << " in size reply " << victim % sizesPerCall
                      << ": " << *size;
                // Unlike the size, the object's damage is not required: a client that rejects the
                // size may not come to ask for the object.
                if (object) after << "\nand the damaged reply " << *object;
                expectRecovered(after.str());
            }
        }
    }
}

}  // namespace qor::test
