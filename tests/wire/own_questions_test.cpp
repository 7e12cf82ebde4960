// The questions that the library asks for itself: they go out as given, their replies come back to
// the thread that asks, and their errors never reach the program's handler, whoever reads them.

#include "support/event_waiter.h"
#include "support/standard_error.h"
#include "support/thread_state.h"
#include "support/watchdog.h"
#include "support/wire_fixture.h"

#include <GL/glx.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xproto.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "glx/display/display_setup.h"
#include "wire/kept_errors.h"
#include "wire/own_questions.h"
#include "wire/xlib_internals.h"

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

// Of a reply longer than any that the library asks for, it keeps the first WholeReply::kMaxData
// bytes, and reads beyond them fail.
TEST_F(OwnQuestions, KeepTheStartOfAReplyThatRunsLong) {
    constexpr uint32_t kWords = 2 * WholeReply::kMaxData / 4;
    WireBytes data;
    for (uint32_t word = 0; word < kWords; ++word) data.u32(word);
    server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(kWords), data));

    OwnReply reply = askOwnGlxQuestion(record(), GlxRequest::QueryVersion, {1, 3});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply.fields<uint32_t>(), kWords);
    std::array<uint32_t, WholeReply::kMaxData / 4> kept{};
    ASSERT_TRUE(reply.read(writableBytesAt(kept.data(), sizeof kept)));
    EXPECT_EQ(kept.back(), kept.size() - 1);
    EXPECT_EQ(reply.read<uint32_t>(), std::nullopt);
    EXPECT_TRUE(askOwnGlxQuestion(record(), GlxRequest::QueryVersion, {1, 3})) << "in step";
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

TEST_F(OwnQuestions, AboutADrawableTellWindowsFromPixmapsAndTakeNoShortReply) {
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
        {"window, cut short", gl->window, true, std::nullopt},
    };
    for (const auto& [name, drawable, cutShort, expected] : cases) {
        SCOPED_TRACE(name);
        if (cutShort) {
            server().onMajor(X_GetWindowAttributes, Action::rewrite([](WireBytes& reply) {
                                 reply.resize(standin::kPacketSize);
                             }));
        }
        const std::optional<DrawableFacts> facts = askAboutDrawable(record(), drawable);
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

/// What another thread does while the asking thread holds XLockDisplay, and Xlib the connection.
struct Other {
    const char* name;
    void (*act)(Display* display, const GlxDisplayPrivate& shared);
};

constexpr Other kOthers[] = {
    {"AsksAQuestionOfItsOwn",
     [](Display* /*unused*/, const GlxDisplayPrivate& shared) {
         EXPECT_TRUE(askOwnGlxQuestion(shared, GlxRequest::QueryVersion, {1, 3}));
     }},
    // The program may send through XCB on the display's connection, from any thread and without
    // XLockDisplay.
    {"SendsThroughXcb",
     [](Display* display, const GlxDisplayPrivate& /*unused*/) {
         xcb_no_operation(XGetXCBConnection(display));
     }},
};

class OwnQuestionsBesideThreads : public OwnQuestions {
protected:
    void SetUp() override {
        XInitThreads();
        OwnQuestions::SetUp();
    }
};

class OwnQuestionsInThreads : public OwnQuestionsBesideThreads,
                              public testing::WithParamInterface<Other> {};

// The other thread waits for the thread that holds XLockDisplay: for the lock itself, or, as it
// sends through XCB, for the connection, which XCB takes back from Xlib under Xlib's lock of the
// display. A question from inside the program's lock goes on all the same.
TEST_P(OwnQuestionsInThreads, OneInsideTheProgramsLockGoesOutWhileAnotherWaitsForTheLock) {
    server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(1, 3)));
    const GlxDisplayPrivate& shared = record();

    XLockDisplay(display);
    XNoOp(display);  // leaves Xlib holding the connection
    const std::jthread waiting = startAndWaitUntilAsleep([&] { GetParam().act(display, shared); });

    Watchdog watchdog(std::chrono::seconds(20),
                      "the question inside the program's lock waits for ever");
    EXPECT_TRUE(askOwnGlxQuestion(shared, GlxRequest::QueryVersion, {1, 3}));
    watchdog.done();
    XUnlockDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(, OwnQuestionsInThreads, testing::ValuesIn(kOthers),
                         [](const testing::TestParamInfo<Other>& other) {
                             return std::string(other.param.name);
                         });

// Xlib's errors come in the order of their requests, and a batch keeps its errors until that of
// the request that ends it has been read, however late. Here Xlib reads them after the question,
// as a thread that waits for events may.
TEST_F(OwnQuestions, KeepErrorsThatXlibReadsAfterTheAnswer) {
    KeptErrors kept{};
    const auto readLate = [&](unsigned long sequence, int code) {
        const unsigned long read = X_DPY_GET_LAST_REQUEST_READ(display);
        X_DPY_SET_LAST_REQUEST_READ(display, sequence);
        xError error{.type = X_Error,
                     .errorCode = static_cast<BYTE>(code),
                     .sequenceNumber = static_cast<CARD16>(sequence)};
        error.resourceID = static_cast<CARD32>(sequence);
        error.majorCode = X_GetGeometry;
        _XError(display, &error);
        X_DPY_SET_LAST_REQUEST_READ(display, read);
    };
    constexpr ErrorAlias kAlias{.errorCode = 200, .majorCode = 150, .minorCode = 11};

    LockDisplay(display);
    _XAsyncHandler* const before = display->async_handlers;
    const unsigned long last = X_DPY_GET_LAST_REQUEST_READ(display);
    KeptErrors::Batch* quiet = kept.open(display, std::nullopt);
    KeptErrors::Batch* passing = kept.open(display, kAlias);
    ASSERT_TRUE(quiet && passing);
    // Other threads' requests lie between those of a batch.
    kept.add(*quiet, last - 9);
    kept.add(*passing, last - 8);
    kept.add(*quiet, last - 6);
    kept.end(*quiet, last - 6);
    kept.add(*passing, last - 5);
    kept.end(*passing, last - 5);
    kept.release(display, *quiet);
    kept.release(display, *passing);
    for (const unsigned long sequence : {last - 9, last - 8, last - 7, last - 6, last - 5}) {
        readLate(sequence, BadDrawable);
    }
    EXPECT_EQ(display->async_handlers, before) << "the handler goes with the last batch";
    readLate(last - 9, BadWindow);
    UnlockDisplay(display);

    std::vector<std::tuple<int, int, int, XID>> seen;
    for (const XErrorEvent& error : errors.take(display)) {
        seen.emplace_back(error.error_code, error.request_code, error.minor_code, error.resourceid);
    }
    EXPECT_THAT(seen, ElementsAre(std::tuple(200, 150, 11, last - 8),
                                  std::tuple(BadDrawable, X_GetGeometry, 0, last - 7),
                                  std::tuple(BadWindow, X_GetGeometry, 0, last - 9)));
}

// A thread that waits for events reads what comes while it waits, errors included, and may read
// the errors of a question after the question has had its answer. Xlib's reply wait would then
// count the missing error of the request that it waits for as a broken connection.
TEST_F(OwnQuestionsBesideThreads, KeepTheirErrorsFromAThreadThatWaitsForEvents) {
    const auto refusal = [](const WireRequest& request) {
        return Action::error(request, BadValue);
    };
    server().onGlx(glx::kClientInfo, refusal);
    server().onGlx(glx::kQueryServerString, refusal);
    const Pixmap pixmap = XCreatePixmap(display, gl->window, 5, 6, gl->visual->depth);
    XSync(display, False);
    const XID nothing = XAllocID(display);

    std::optional<EventWaiter> waiter(display);

    for (int round = 0; round < 200; ++round) {
        const std::optional<DrawableFacts> facts = askAboutDrawable(record(), pixmap);
        ASSERT_TRUE(facts);
        EXPECT_FALSE(facts->isWindow);
        EXPECT_FALSE(askAboutDrawable(record(), nothing));
        EXPECT_FALSE(askOwnGlxQuestion(record(), GlxRequest::QueryServerString, {0, GLX_VENDOR},
                                       {{GlxRequest::ClientInfo, {7}, {}}}));
    }
    waiter.reset();
    EXPECT_THAT(errors.takeCodes(display), IsEmpty());
}

}  // namespace
}  // namespace qor::test
