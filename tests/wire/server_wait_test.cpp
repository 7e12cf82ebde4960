// The rule that no reply is awaited under a lock that another thread's Xlib call or error handler
// may need, which the test builds enforce by ending the process.

#include "support/wire_fixture.h"

#include <functional>
#include <string>

#include "context/current_context.h"
#include "glx/display/display_setup.h"
#include "wire/display_and_hash_lock.h"
#include "wire/own_questions.h"
#include "wire/request.h"
#include "wire/xlib_internals.h"

namespace qor::test {
namespace {

class ServerWait : public WireTest {
protected:
    void SetUp() override {
        WireTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        server().onGlx(glx::kQueryVersion, Action::reply(WireBytes().u32(1, 3)));
    }

public:
    /// Leaves `count` requests of `dpy` ahead of its replies, for the scopes that follow.
    static void leaveAhead(Display* dpy, uint64_t count) {
        XSync(dpy, False);
        while (requestsAheadOfReplies(dpy) < count) XNoOp(dpy);
    }

    /// Through Xlib, or as one of the library's own questions, as `asking` says.
    void awaitVersion() { (this->*asking)(); }

    void askThroughXlib() {
        Request request(connectionOf(__glXGetCurrentMasterContext()), GlxRequest::QueryVersion,
                        {1, 3});
        EXPECT_TRUE(request.awaitReply());
    }

    void askForItself() {
        const GlxDisplayPrivate& record = *__glXCommonInit(display);
        EXPECT_TRUE(askOwnGlxQuestion(record, GlxRequest::QueryVersion, {1, 3}));
    }

    void (ServerWait::*asking)() = nullptr;
};

constexpr char kVerdict[] = "waits for the server under a lock";

struct Scope {
    const char* name;
    bool forbidden;
    std::function<void(ServerWait&, Display*)> wait;
};

TEST_F(ServerWait, IsRefusedUnderTheLibrarysLocksAndAllowedAsideOrUnderTheProgramsOwn) {
    const Scope scopes[] = {
        {"no lock", false, [](ServerWait& test, Display*) { test.awaitVersion(); }},
        {"ThreadHashLock", true,
         [](ServerWait& test, Display*) {
             const ThreadHashLock lock;
             test.awaitVersion();
         }},
        {"a change's display and hash", true,
         [](ServerWait& test, Display* dpy) {
             const DisplayAndHashLock lock(dpy);
             test.awaitVersion();
         }},
        {"a change without a display", true,
         [](ServerWait& test, Display*) {
             const DisplayAndHashLock lock(nullptr);
             test.awaitVersion();
         }},
        {"a change, aside", false,
         [](ServerWait& test, Display* dpy) {
             const DisplayAndHashLock lock(dpy);
             const RoundTripAside aside;
             test.awaitVersion();
         }},
        // Xlib's own round trip, which it makes as it locks the display, waits as any other.
        {"a change that takes the display at the brink of Xlib's own round trip", false,
         [](ServerWait&, Display* dpy) {
             leaveAhead(dpy, kXlibRoundTripDistance - 1);
             const DisplayAndHashLock lock(dpy);
             XNoOp(dpy);
         }},
        {"a change that sends more than it has room for", true,
         [](ServerWait&, Display* dpy) {
             const DisplayAndHashLock lock(dpy);
             for (uint64_t sent = 0; sent <= kMaxRequestsInScope; ++sent) XNoOp(dpy);
         }},
        {"a request under ThreadHashLock at Xlib's own round trip", true,
         [](ServerWait&, Display* dpy) {
             leaveAhead(dpy, kXlibRoundTripDistance);
             const ThreadHashLock lock;
             allocateXid(dpy);
         }},
        {"the program's XLockDisplay, and a change aside inside it", false,
         [](ServerWait& test, Display* dpy) {
             XLockDisplay(dpy);
             test.awaitVersion();
             {
                 const DisplayAndHashLock lock(dpy);
                 const RoundTripAside aside;
                 test.awaitVersion();
             }
             XUnlockDisplay(dpy);
         }},
    };
    for (const auto way : {&ServerWait::askThroughXlib, &ServerWait::askForItself}) {
        asking = way;
        for (const Scope& scope : scopes) {
            SCOPED_TRACE(std::string(scope.name) +
                         (way == &ServerWait::askForItself ? ", for itself" : ""));
            if (scope.forbidden) {
                EXPECT_DEATH(scope.wait(*this, display), kVerdict);
            } else {
                scope.wait(*this, display);
            }
        }
    }
}

/// The library's idea of where Xlib makes its own round trip is the one that this libX11 has: found
/// by sending requests without replies until it makes one.
TEST_F(ServerWait, XlibMakesItsOwnRoundTripWhereTheLibraryExpectsIt) {
    XSync(display, False);
    uint64_t highest = 0;
    for (uint64_t ahead = 0; ahead >= highest; ahead = requestsAheadOfReplies(display)) {
        highest = ahead;
        XNoOp(display);
    }
    EXPECT_EQ(highest, kXlibRoundTripDistance);
}

}  // namespace
}  // namespace qor::test
