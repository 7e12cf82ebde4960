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

}  // namespace
}  // namespace qor::test
