// Threads that make contexts of their own current in a program that never asked for a context per
// thread. Each test runs in a process of its own, since the library switches modes for good.

#include "glx_fixture.h"

#include "support/first_run.h"
#include "support/roads.h"
#include "support/scoped_env.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

/// Whether the threads share one display, as Xlib allows once XInitThreads has been called.
enum class Displays { OwnEach, Shared };

constexpr int kThreads = 2;
constexpr int kRounds = 3;
constexpr int kFrames = 60;
/// A round takes a second or two, and a sanitizer makes that several times longer.
constexpr auto kRoundLimit = 90s;
/// Across every screen of a wall of four.
constexpr Rect kPlaces[kThreads] = {{100, 0, 700, 8}, {100, 40, 700, 8}};
constexpr GLsizei kTextureSize = 4;

struct Rgba {
    GLubyte r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba colourOf(int thread, int frame) {
    return {static_cast<GLubyte>(40 + 100 * thread), static_cast<GLubyte>(frame * 4), 200, 255};
}

/// What one thread saw go wrong.
struct Outcome {
    int wrongContexts = 0;
    int wrongFrames = 0;
};

/// Uploads a texture of its own colour in each frame, draws it over the window and reads it back.
Outcome drawFrames(const GlWindow& gl, int thread) {
    Outcome outcome;
    const int width = kPlaces[thread].width;
    std::vector<Rgba> row(width);
    for (int frame = 0; frame < kFrames; ++frame) {
        outcome.wrongContexts += glXGetCurrentContext() != gl.context;
        const std::vector<Rgba> texels(std::size_t{kTextureSize} * kTextureSize,
                                       colourOf(thread, frame));
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
        glEnable(GL_TEXTURE_2D);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        glReadPixels(0, 0, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        glDeleteTextures(1, &texture);
        outcome.wrongFrames += std::count(row.begin(), row.end(), colourOf(thread, frame)) != width;
    }
    return outcome;
}

/// Clears the current context's window, which lies at kPlaces[0], to red. Then another thread that
/// makes nothing current runs `first` and clears to green; it is expected to find the same context,
/// and its green to show.
void expectOneContextForAllThreads(
    const GlWindow& gl, const std::function<void()>& first = [] {}) {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLXContext found = std::async(std::launch::async, [&] {
                                 first();
                                 glClearColor(0, 1, 0, 1);
                                 glClear(GL_COLOR_BUFFER_BIT);
                                 glFinish();
                                 return glXGetCurrentContext();
                             }).get();
    EXPECT_EQ(found, gl.context);
    EXPECT_EQ(glXGetCurrentContext(), gl.context);
    EXPECT_EQ(gl.present().count(kGreen), kPlaces[0].width * kPlaces[0].height);
}

/// A display on the server of a road, with its setting of QOR_OGL_XINERAMA.
class OnRoad : public ServerTest {
protected:
    void open(const Road& road, Displays displays) {
        if (displays == Displays::Shared) XInitThreads();
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        if (road.screens == 0) {
            connectToHeadless();
            displayName_ = headless.displayName();
        } else {
            connect({.screens = road.screens, .keepLog = false});
            displayName_ = server().displayName();
        }
    }

    std::string displayName_;

private:
    std::optional<ScopedEnv> xinerama_;
};

class UnpreparedThreads : public OnRoad,
                          public testing::WithParamInterface<std::tuple<Road, Displays>> {
protected:
    void SetUp() override { open(road(), displays()); }

    static const Road& road() { return std::get<0>(GetParam()); }
    static Displays displays() { return std::get<1>(GetParam()); }

    /// Both threads at once, each with a window and a context of its own that shares the first
    /// one's textures. A thread that never ends cannot be stopped, so the process ends with the
    /// failure.
    std::array<Outcome, kThreads> runRound(int round) {
        std::latch created{1};
        std::latch drawn{kThreads};
        GLXContext first = nullptr;
        std::array<std::future<Outcome>, kThreads> running;
        for (int thread = 0; thread < kThreads; ++thread) {
            running[thread] = std::async(std::launch::async, [&, thread] {
                const XOwned<Display> own =
                    displays() == Displays::OwnEach ? openDisplay(displayName_) : nullptr;
                Display* dpy = own ? own.get() : display;
                if (thread > 0) created.wait();
                std::optional<GlWindow> gl;
                gl.emplace(dpy, kPlaces[thread], usualVisual(), first);
                if (thread == 0) {
                    first = gl->context;
                    created.count_down();
                }
                const Outcome outcome = drawFrames(*gl, thread);
                drawn.arrive_and_wait();
                gl.reset();
                return outcome;
            });
        }
        std::array<Outcome, kThreads> outcomes;
        for (int thread = 0; thread < kThreads; ++thread) {
            if (running[thread].wait_for(kRoundLimit) != std::future_status::ready) {
                std::fprintf(stderr, "On the %s road, round %d: thread %d hangs\n", road().name,
                             round, thread);
                ADD_FAILURE() << "the threads hang";
                std::_Exit(EXIT_FAILURE);
            }
            outcomes[thread] = running[thread].get();
        }
        return outcomes;
    }
};

TEST_P(UnpreparedThreads, EachEndsWithItsOwnPictures) {
    for (int round = 0; round < kRounds; ++round) {
        const std::array<Outcome, kThreads> outcomes = runRound(round);
        for (int thread = 0; thread < kThreads; ++thread) {
            EXPECT_EQ(outcomes[thread].wrongContexts, 0) << "thread " << thread;
            EXPECT_EQ(outcomes[thread].wrongFrames, 0) << "thread " << thread;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, UnpreparedThreads,
                         testing::Combine(testing::ValuesIn(kRoads),
                                          testing::Values(Displays::OwnEach, Displays::Shared)),
                         [](const auto& instance) {
                             const bool shared = std::get<1>(instance.param) == Displays::Shared;
                             return std::string(std::get<0>(instance.param).name) +
                                    (shared ? "OnOneDisplay" : "OnDisplaysOfTheirOwn");
                         });

/// A make-current that fails: one that the client refuses by itself, and one that the server
/// refuses.
struct Refusal {
    const char* name;
    GLXDrawable drawable;
};

constexpr Refusal kRefusals[] = {
    {.name = "WithoutADrawable", .drawable = None},
    {.name = "OfAnUnknownWindow", .drawable = 0x1234},
};

/// A thread that fails to make `context` current, and lives on until it is destroyed.
class Refuser {
public:
    Refuser(Display* display, GLXDrawable drawable, GLXContext context)
        : thread_([=, this] {
              made_ = glXMakeCurrent(display, drawable, context) == True;
              refused_.count_down();
              finished_.wait();
          }) {
        refused_.wait();
    }
    ~Refuser() {
        finished_.count_down();
        thread_.join();
    }
    Refuser(const Refuser&) = delete;
    Refuser& operator=(const Refuser&) = delete;

    bool made() const { return made_; }

private:
    bool made_ = true;
    std::latch refused_{1};
    std::latch finished_{1};
    std::thread thread_;
};

/// A make-current that fails leaves the program with one current context for all of its threads,
/// and with the thread that held it, if any, as its holder.
class RefusedMakeCurrent : public OnRoad,
                           public testing::WithParamInterface<std::tuple<Road, Refusal>> {
protected:
    static constexpr Rect kPlace = kPlaces[0];

    void SetUp() override { open(road(), Displays::Shared); }

    static const Road& road() { return std::get<0>(GetParam()); }
    static const Refusal& refusal() { return std::get<1>(GetParam()); }

    /// Takes the X errors of a refusal by the server.
    void takeErrors() {
        if (refusal().drawable != None) errors.take(display);
    }
};

TEST_P(RefusedMakeCurrent, LeavesTheContextToTheNextThreadThatMakesItCurrent) {
    const GlWindow gl(display, kPlace);
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    const Refuser refuser(display, refusal().drawable, gl.context);
    EXPECT_FALSE(refuser.made());
    takeErrors();

    gl.makeCurrent();
    expectOneContextForAllThreads(gl);
}

TEST_P(RefusedMakeCurrent, LeavesItsOwnContextCurrentForAllThreads) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    const GlWindow gl(display, kPlace);
    const GLXContext other = glXCreateContext(display, gl.visual.get(), nullptr, True);
    ASSERT_TRUE(other);
    EXPECT_FALSE(glXMakeCurrent(display, refusal().drawable, other));
    takeErrors();

    expectOneContextForAllThreads(gl);
    glXDestroyContext(display, other);

    // The thread still holds it: another that makes a context current gets a context per thread.
    std::async(std::launch::async, [this] { const GlWindow own(display, kPlaces[1]); }).get();
    EXPECT_EQ(glXGetCurrentContext(), gl.context);
}

INSTANTIATE_TEST_SUITE_P(, RefusedMakeCurrent,
                         testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(kRefusals)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    std::get<1>(instance.param).name;
                         });

/// What a creation has to work with.
struct CreationInputs {
    Display* display;
    XVisualInfo* visual;
    GLXFBConfig config;  ///< Of `visual`.
    GLXContext destroyed;
};

/// A creation that fails, in each way that it can, through each of the three calls.
struct FailedCreation {
    const char* name;
    GLXContext (*create)(const CreationInputs&);
    std::vector<int> errors;
};

const FailedCreation kFailedCreations[] = {
    {.name = "WithoutAConfiguration",
     .create =
         [](const CreationInputs& in) {
             return glXCreateNewContext(in.display, nullptr, GLX_RGBA_TYPE, nullptr, True);
         }},
    {.name = "OfARenderTypeThatTheConfigurationLacks",
     .create =
         [](const CreationInputs& in) {
             return glXCreateNewContext(in.display, in.config, GLX_COLOR_INDEX_TYPE, nullptr, True);
         }},
    {.name = "SharingADestroyedContext",
     .create =
         [](const CreationInputs& in) {
             return glXCreateContext(in.display, in.visual, in.destroyed, True);
         }},
    {.name = "ThatTheServerRefuses",
     .create =
         [](const CreationInputs& in) {
             return glXCreateContextWithConfigSGIX(in.display, in.config, GLX_RGBA_TYPE, nullptr,
                                                   False);
         },
     .errors = {BadMatch}},
};

/// A creation that fails leaves the program with one current context for all of its threads, and
/// with the thread that made it current as its holder.
class FailedCreations : public OnRoad,
                        public testing::WithParamInterface<std::tuple<Road, FailedCreation>> {
protected:
    static constexpr Rect kPlace = kPlaces[0];

    void SetUp() override {
        // Indirect contexts on the stand-in, which acknowledges an SGIX creation or refuses it
        // before the call returns. The headless server refuses a creation only later, with an
        // X error.
        if (road().screens == 0) {
            XInitThreads();
            connect({.directAccess = false, .keepLog = false});
        } else {
            open(road(), Displays::Shared);
        }
        server().onVendor(glx::kCreateContextWithConfigSGIX, refusal());
    }

    static const Road& road() { return std::get<0>(GetParam()); }
    static const FailedCreation& failure() { return std::get<1>(GetParam()); }
};

TEST_P(FailedCreations, LeaveTheCurrentContextToAllThreadsAndToItsHolder) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    const GlWindow gl(display, kPlace);
    GLXFBConfig config = glXGetFBConfigFromVisualSGIX(display, gl.visual.get());
    ASSERT_TRUE(config);
    int renderTypes = 0;
    glXGetFBConfigAttrib(display, config, GLX_RENDER_TYPE, &renderTypes);
    ASSERT_EQ(renderTypes & GLX_COLOR_INDEX_BIT, 0);
    const CreationInputs inputs{
        .display = display,
        .visual = gl.visual.get(),
        .config = config,
        .destroyed = glXCreateContext(display, gl.visual.get(), nullptr, True)};
    ASSERT_TRUE(inputs.destroyed);
    glXDestroyContext(display, inputs.destroyed);

    GLXContext created = gl.context;
    expectOneContextForAllThreads(gl, [&] { created = failure().create(inputs); });
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(errors.takeCodes(display), failure().errors);

    // The thread still holds it: another that makes a context current gets a context per thread.
    std::async(std::launch::async, [this] { const GlWindow own(display, kPlaces[1]); }).get();
    EXPECT_EQ(glXGetCurrentContext(), gl.context);
}

INSTANTIATE_TEST_SUITE_P(, FailedCreations,
                         testing::Combine(testing::ValuesIn(kRoads),
                                          testing::ValuesIn(kFailedCreations)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    std::get<1>(instance.param).name;
                         });

class SwitchAtMakeCurrent : public OnRoad, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override { open(GetParam(), Displays::Shared); }
};

/// Thread B makes current a context that exists already, and so switches only there.
TEST_P(SwitchAtMakeCurrent, LeavesTheHolderItsContext) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    const GlWindow other(display, kPlaces[1]);
    const GlWindow own(display, kPlaces[0]);
    const int othersGreen = std::async(std::launch::async, [&] {
                                other.makeCurrent();
                                EXPECT_EQ(glXGetCurrentContext(), other.context);
                                glClearColor(0, 1, 0, 1);
                                glClear(GL_COLOR_BUFFER_BIT);
                                const int green = other.present().count(kGreen);
                                glXMakeCurrent(display, None, nullptr);
                                return green;
                            }).get();
    EXPECT_EQ(othersGreen, kPlaces[1].width * kPlaces[1].height);

    EXPECT_EQ(glXGetCurrentContext(), own.context);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(own.present().count(kRed), kPlaces[0].width * kPlaces[0].height);
}

INSTANTIATE_TEST_SUITE_P(, SwitchAtMakeCurrent, testing::ValuesIn(kRoads),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace qor::test
