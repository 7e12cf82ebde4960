// The questions that the library asks for itself: they go out as given, and their replies and
// errors come back to the thread that asks, never to the program's handler.

#include "support/standard_error.h"
#include "support/thread_state.h"
#include "support/wire_fixture.h"

#include <GL/glx.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <tuple>
#include <vector>

#include "glx/display/display_setup.h"
#include "wire/own_questions.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OwnQuestions : public WireTest {
protected:
    const GlxDisplayPrivate& record() const { return *__glXCommonInit(display); }

    /// A request through Xlib, of which the library knows nothing.
    void failThroughXlib() { EXPECT_EQ(XGetAtomName(display, None), nullptr); }
};

TEST_F(OwnQuestions, GoOutAsGivenAndKeepTheirErrorsAndThoseOfTheCommandAhead) {
    const auto refusal = [](const WireRequest& request) {
        return Action::error(request, BadValue);
    };
    server().onGlx(glx::kClientInfo, refusal);
    server().onGlx(glx::kQueryServerString, refusal);
    server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(1), WireBytes().u32(2, 3)));
    const std::array<uint8_t, 61> data = {0xff, 0xfe};

    failThroughXlib();
    EXPECT_FALSE(askOwnGlxQuestion(record(), GlxRequest::QueryServerString, {0, GLX_VENDOR},
                                   {{GlxRequest::ClientInfo, {7}, bytesAt(data.data(), 61)}}));
    failThroughXlib();
    OwnReply reply = askOwnGlxQuestion(record(), GlxRequest::QueryVersion, {1, 3});

    ASSERT_TRUE(reply);
    EXPECT_EQ(reply.fields<uint32_t>(), 1U);
    EXPECT_EQ(reply.read<uint32_t>(), 2U);
    EXPECT_EQ((reply.read<std::array<uint32_t, 2>>()), std::nullopt) << "past the reply's end";
    EXPECT_EQ(reply.read<uint32_t>(), 3U);
    EXPECT_EQ(reply.read<uint8_t>(), std::nullopt);
    EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadAtom, BadAtom));
    EXPECT_THAT(takeLog(),
                ElementsAre(glxRequest(glx::kClientInfo, WireBytes().u32(7).raw(data.data(), 61)),
                            glxRequest(glx::kQueryServerString, WireBytes().u32(0, GLX_VENDOR)),
                            glxRequest(glx::kQueryVersion, WireBytes().u32(1, 3))));
}

// A trap with a request hands each error on as one of GLX, in the order in which they came, and
// leaves the errors of other requests as they are.
TEST_F(OwnQuestions, PassTheirErrorsOnAsGlxErrorsOfTheRequestThatTheTrapNames) {
    constexpr int kGlxBadDrawable = 2;
    constexpr uint32_t kAheadValue = 0xa;
    constexpr uint32_t kQuestionValue = 0xb;
    server().onGlx(glx::kClientInfo, [](const WireRequest& request) {
        return Action::error(request, BadValue, kAheadValue);
    });
    server().onGlx(glx::kQueryServerString, [](const WireRequest& request) {
        return Action::error(request, BadMatch, kQuestionValue);
    });
    const ErrorTrap trap{.trappingRequest = GlxRequest::SwapBuffers,
                         .errorToGenerate = kGlxBadDrawable};

    const auto askTwice = [&] {
        EXPECT_FALSE(askOwnGlxQuestion(record(), GlxRequest::QueryServerString, {0, GLX_VENDOR},
                                       {{GlxRequest::ClientInfo, {7}, {}}}, trap));
        failThroughXlib();
        EXPECT_FALSE(
            askOwnGlxQuestion(record(), GlxRequest::QueryServerString, {0, GLX_VENDOR}, {}, trap));
        XSync(display, False);
    };
    EXPECT_EQ(stderrOf(askTwice), "") << "Xlib's count of the replies that it has read is kept";

    const auto glxBadDrawable = [&](uint32_t value) {
        return std::tuple(server().glxCodes().firstError + kGlxBadDrawable,
                          int{server().glxCodes().majorOpcode}, int{glx::kSwapBuffers}, XID{value});
    };
    std::vector<std::tuple<int, int, int, XID>> seen;
    for (const XErrorEvent& error : errors.take(display)) {
        seen.emplace_back(error.error_code, error.request_code, error.minor_code, error.resourceid);
    }
    EXPECT_THAT(seen, ElementsAre(glxBadDrawable(kAheadValue), glxBadDrawable(kQuestionValue),
                                  std::tuple(BadAtom, X_GetAtomName, 0, None),
                                  glxBadDrawable(kQuestionValue)));
}

TEST_F(OwnQuestions, AboutADrawableTellWindowsFromPixmapsAndTakeNoShortReplyForAWindow) {
    const Pixmap pixmap = XCreatePixmap(display, gl->window, 5, 6, gl->visual->depth);
    XSync(display, False);  // lets Xlib take more resource IDs before the next
    const struct {
        const char* name;
        XID drawable;
        bool cutShort;
        std::optional<DrawableFacts> facts;
    } cases[] = {
        {"window", gl->window, false,
         DrawableFacts{.width = 64,
                       .height = 64,
                       .isWindow = true,
                       .visual = gl->visual->visualid,
                       .mapState = IsViewable}},
        {"pixmap", pixmap, false, DrawableFacts{.width = 5, .height = 6}},
        {"nothing", XAllocID(display), false, std::nullopt},
        {"window, cut short", gl->window, true, DrawableFacts{.width = 64, .height = 64}},
    };
    for (const auto& [name, drawable, cutShort, expected] : cases) {
        SCOPED_TRACE(name);
        if (cutShort) {
            server().onMajor(X_GetWindowAttributes, Action::rewrite([](WireBytes& reply) {
                                 reply.resize(standin::kPacketSize);
                             }));
        }
        const std::optional<DrawableFacts> facts = askAboutDrawable(display, drawable);
        ASSERT_EQ(facts.has_value(), expected.has_value());
        if (!facts) continue;
        EXPECT_EQ(facts->root, DefaultRootWindow(display));
        EXPECT_EQ(std::tuple(facts->width, facts->height, facts->isWindow, facts->visual,
                             facts->mapState),
                  std::tuple(expected->width, expected->height, expected->isWindow,
                             expected->visual, expected->mapState));
    }
    EXPECT_THAT(errors.take(display), IsEmpty());
}

class OwnQuestionsInThreads : public OwnQuestions {
protected:
    void SetUp() override {
        XInitThreads();
        OwnQuestions::SetUp();
    }
};

// XCB takes the connection back from Xlib under Xlib's lock of the display, and waits there for a
// thread that holds XLockDisplay. When that thread then sends through XCB itself, it must not wait
// for the connection that is half handed over.
TEST_F(OwnQuestionsInThreads, OneInsideTheProgramsLockGoesOutWhileAnotherWaitsForTheLock) {
    server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(1, 3)));
    const GlxDisplayPrivate& shared = record();

    XLockDisplay(display);
    XNoOp(display);  // leaves Xlib holding the connection
    std::atomic<pid_t> other = 0;
    std::jthread waiting([&] {
        other = gettid();
        EXPECT_TRUE(askOwnGlxQuestion(shared, GlxRequest::QueryVersion, {1, 3}));
    });
    while (other == 0 || !isAsleep(other)) std::this_thread::yield();

    std::promise<void> asked;
    const std::jthread watchdog([answered = asked.get_future()] {
        if (answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
        std::fputs("the question inside the program's lock waits for ever\n", stderr);
        std::_Exit(EXIT_FAILURE);
    });
    EXPECT_TRUE(askOwnGlxQuestion(shared, GlxRequest::QueryVersion, {1, 3}));
    asked.set_value();
    XUnlockDisplay(display);
}

}  // namespace
}  // namespace qor::test
