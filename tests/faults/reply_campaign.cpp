#include "faults/reply_campaign.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>

namespace qor::test {
namespace {

using W = WireBytes;

constexpr unsigned kDefaultReplies = 40;
constexpr unsigned kDefaultSeed = 1;

unsigned setting(const char* name, unsigned otherwise) {
    const char* text = std::getenv(name);
    return text ? std::stoul(text) : otherwise;
}

/// Stands between a row's well-formed replies and the client. An operation may get several.
class Saboteur {
public:
    static constexpr int kNoVictim = -1;

    /// What has passed since aimAt().
    struct Tally {
        int replies = 0;
        size_t largestSize = 0;
        std::optional<WireBytes> damagedReply;
    };

    explicit Saboteur(Random random) : random_(random) {}

    /// Chooses the reply to be damaged, counted from 0.
    void aimAt(int victim) {
        const std::lock_guard lock(mutex_);
        victim_ = victim;
        tally_ = {};
    }

    Tally tally() {
        const std::lock_guard lock(mutex_);
        return tally_;
    }

    Action intercept(Action action) {
        if (!action.answer) return Action::rewrite([this](WireBytes& reply) { pass(reply); });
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
        if (tally_.replies++ == victim_) tally_.damagedReply = reply = damaged(reply, random_);
        tally_.largestSize = std::max(tally_.largestSize, reply.size());
    }

    std::mutex mutex_;
    Random random_;
    int victim_ = kNoVictim;
    Tally tally_;
};

/// The caller's memory, with canaries before it and as far behind it as a reply could reach.
class GuardedMemory {
public:
    Memory refilled() {
        std::ranges::fill(bytes_, kCanary);
        return {&bytes_[kFront]};
    }

    /// From the start of the memory to the last byte that was written.
    std::vector<uint8_t> written() const {
        const auto start = bytes_.begin() + kFront;
        EXPECT_TRUE(std::all_of(bytes_.begin(), start, isCanary)) << "written before its start";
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

WireBytes visualConfig(VisualID visual, int visualClass, int level) {
    return W()
        .u32(visual, visualClass, /*RGBA*/ True, 8, 8, 8, 0)
        .u32(/*accumulation*/ 0, 0, 0, 0, /*double-buffered*/ True, /*stereo*/ False)
        .u32(/*bits*/ 24, 24, 8, /*auxiliary buffers*/ 0, level);
}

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

void ReplyCampaign::stage(StandInOptions options) {
    options.keepLog = false;
    if (!options.glxExtensions) {
        options.glxExtensions = "GLX_SGIX_fbconfig GLX_SGIX_pbuffer GLX_QOR_get_transparent_index";
    }
    gl.reset();
    connect(options);
    ASSERT_TRUE(XMatchVisualInfo(display, 0, 24, DirectColor, &overlayVisual));
    scriptBackground();
}

void ReplyCampaign::stageWithContext(const StandInOptions& options) {
    stage(options);
    gl.emplace(display, kPlace);
}

Action ReplyCampaign::visualConfigs() const {
    const W root = visualConfig(rootVisualOf(display), TrueColor, 0);
    return Action::reply(W().u32(2, root.size() / 4),
                         W(root).append(visualConfig(overlayVisual.visualid, DirectColor, 1)));
}

Action ReplyCampaign::fbConfigs() const {
    const W root = fbConfig(kConfigId, rootVisualOf(display), GLX_TRUE_COLOR, 0);
    const W overlay = fbConfig(kConfigId + 1, overlayVisual.visualid, GLX_DIRECT_COLOR, 1);
    return Action::reply(W().u32(2, root.size() / 8), W(root).append(overlay));
}

void ReplyCampaign::scriptBackground() {
    constexpr int kFeedbackBuffer = 105;
    constexpr int kSelectBuffer = 106;
    constexpr int kGetIntegerv = 117;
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

    // What the library asks on the side: the sample count, the bound buffer and its size are all 2,
    // and so is each dimension of the objects that some queries copy whole.
    const Action two = Action::reply(W().u32(0, 1, 2));
    server().onGlx(kGetIntegerv, two);
    server().onVendor(kGetBufferParameter, two);
    for (const int code : {kGetTexParameteriv, kGetTexLevelParameteriv, kGetColorTableParameteriv,
                           kGetConvolutionParameteriv, kGetHistogramParameteriv}) {
        server().onGlx(code, two);
    }
    for (const uint32_t code :
         {kColorTableParameterivSGI, kConvolutionParameterivEXT, kHistogramParameterivEXT}) {
        server().onVendor(code, two);
    }
    // The orders: one for a curve, two for a surface.
    server().onGlx(kGetMapiv, [](const WireRequest& request) {
        const bool isCurve = request.at(request.size() - 8) < GL_MAP2_COLOR_4;
        return isCurve ? Action::reply(W().u32(0, 1, 2))
                       : Action::reply(W().u32(0, 2), W().u32(2, 2));
    });
}

void ReplyCampaign::expectInStep(Display* connection) {
    XWindowAttributes root{};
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
        std::seed_seq rowSeed{seed, number, row.request.code};
        runRow(row, Random(rowSeed), replies);
        scriptBackground();
        if (HasFailure()) return;
    }
    std::cout << replies * rows.size() << " damaged replies with seed " << seed << std::endl;
}

void ReplyCampaign::runRow(const Exchange& row, Random random, unsigned replies) {
    const auto saboteur = std::make_shared<Saboteur>(Random(random()));
    script(server(), row.request, [saboteur, &row](const WireRequest& request) {
        return saboteur->intercept(row.wellFormedReply(request));
    });

    GuardedMemory memory;
    const auto attempt = [&](int victim) {
        saboteur->aimAt(victim);
        const int64_t result = row.operation(memory.refilled());
        const std::vector<uint8_t> written = memory.written();
        EXPECT_LE(written.size(),
                  row.capacity == kToldByReply ? saboteur->tally().largestSize : row.capacity);
        tracing::takeCalls();
        return std::pair(result, written);
    };

    const auto expected = attempt(Saboteur::kNoVictim);
    const int repliesPerCall = saboteur->tally().replies;
    ASSERT_GT(repliesPerCall, 0) << "the operation doesn't send this request";
    ASSERT_NE(expected, decltype(expected)()) << "the well-formed reply has no effect";

    for (unsigned i = 0; i < replies && !HasFailure(); ++i) {
        attempt(static_cast<int>(random() % repliesPerCall));
        const std::optional<WireBytes> served = saboteur->tally().damagedReply;
        ASSERT_TRUE(served) << "no damaged reply was served";
        expectInStep(display);
        errors.take(display);  // A client that was given a wrong ID may well use it.

        EXPECT_EQ(attempt(Saboteur::kNoVictim), expected);
        EXPECT_THAT(errors.takeCodes(display), testing::IsEmpty());
        EXPECT_FALSE(HasFailure()) << "after damaged reply " << i << " of " << *served;
    }
}

}  // namespace qor::test
