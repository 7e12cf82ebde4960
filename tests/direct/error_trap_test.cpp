/*
 * Checks which errors an XErrorTrap takes while it is in scope and which it leaves to the
 * application's handler. Each test opens a display whose server refuses one kind of request, sends
 * that request through the library's own Request inside a trap, and mixes in failures made through
 * Xlib. Once the trap has ended, the errors that got through are compared with the expected list.
 * A trap built from the record alone drops its errors, while one that is also given a minor opcode
 * and an error code reports each as that GLX error.
 */
#include "support/server_fixture.h"

#include <GL/glx.h>
#include <X11/Xproto.h>

#include <latch>
#include <thread>

#include "direct/error_trap.h"
#include "glx/display/display_setup.h"
#include "wire/request.h"

namespace qor::test {
namespace {

using testing::ElementsAre;

constexpr int kGlxBadDrawable = 2;

/// A display whose server refuses QueryServerString, once the record is built.
class ErrorTrap : public ServerTest {
protected:
    const GlxDisplayPrivate& open() {
        connect();
        const GlxDisplayPrivate& record = *__glXCommonInit(display);
        server().onGlx(glx::kQueryServerString,
                       [](const WireRequest& request) { return Action::error(request, BadValue); });
        return record;
    }

    /// A request of the library's own that fails.
    static void askRefusedQuestion(const GlxDisplayPrivate& record) {
        Request request(connectionOf(record), GlxRequest::QueryServerString, {0, GLX_VENDOR});
        EXPECT_FALSE(request.awaitReply());
    }

    /// A request through Xlib, of which the trap knows nothing.
    void failThroughXlib() { EXPECT_EQ(XGetAtomName(display, None), nullptr); }

    /// What an error says of itself.
    struct Seen {
        int code;
        int request;
        int minor;
        bool operator==(const Seen&) const = default;
    };

    std::vector<Seen> takeErrors() {
        std::vector<Seen> seen;
        for (const XErrorEvent& error : errors.take(display)) {
            seen.push_back({error.error_code, error.request_code, error.minor_code});
        }
        return seen;
    }

    static constexpr Seen kXlibFailure{BadAtom, X_GetAtomName, 0};

    // GLX errors are numbered from a base that the server assigns: with a base of 150 the code
    // here would be 152. The opcodes are those of the swap named to the trap, not of the request
    // that failed.
    Seen glxBadDrawable() {
        return {server().glxCodes().firstError + kGlxBadDrawable, server().glxCodes().majorOpcode,
                glx::kSwapBuffers};
    }
};

TEST_F(ErrorTrap, CanPassAnErrorOnAsOneOfGlx) {
    const GlxDisplayPrivate& record = open();
    {
        const XErrorTrap trap(record, glx::kSwapBuffers, kGlxBadDrawable);
        askRefusedQuestion(record);
        failThroughXlib();
    }
    EXPECT_THAT(takeErrors(), ElementsAre(glxBadDrawable(), kXlibFailure));
}

TEST_F(ErrorTrap, SwallowsTheErrorsOfItsOwnRequestsAlone) {
    const GlxDisplayPrivate& record = open();
    {
        const XErrorTrap trap(record);
        // Xlib failures before and after the refused question show that the trap picks out its own
        // request, not whatever fails while it is set.
        failThroughXlib();
        askRefusedQuestion(record);
        failThroughXlib();
    }
    EXPECT_THAT(takeErrors(), ElementsAre(kXlibFailure, kXlibFailure));
}

TEST_F(ErrorTrap, KnowsItsRequestsPastTheWrapOfTheirSixteenBitNumbers) {
    const GlxDisplayPrivate& record = open();
    // XSync's request is the last before the wrap, and the last that Xlib has read for.
    while ((NextRequest(display) & 0xffff) != 0xffff) XNoOp(display);
    // Takes the number ending in ffff, so the trap's first request ends in 0000. An error carries
    // just those low 16 bits; compared as they stand, 0 would seem older than 0xffff and the error
    // would slip through.
    XSync(display, False);
    {
        const XErrorTrap trap(record);
        askRefusedQuestion(record);
        failThroughXlib();
    }
    EXPECT_THAT(takeErrors(), ElementsAre(kXlibFailure));
}

TEST_F(ErrorTrap, OfAnotherThreadNeitherTakesTheErrorsOfThisOneNorEndsItsTrap) {
    XInitThreads();
    const GlxDisplayPrivate& record = open();
    std::latch trapping{1};
    std::latch asked{1};
    // The latches keep this thread's trap set while the main thread asks its first question. That
    // trap would swallow the error without a trace if it took errors of other threads.
    std::jthread other([&] {
        const XErrorTrap trap(record);
        trapping.count_down();
        asked.wait();
    });
    {
        const XErrorTrap trap(record, glx::kSwapBuffers, kGlxBadDrawable);
        trapping.wait();
        askRefusedQuestion(record);
        asked.count_down();
        // The other trap has ended by now, so the second question shows that the main thread's
        // trap outlived it.
        other.join();
        askRefusedQuestion(record);
    }
    EXPECT_THAT(takeErrors(), ElementsAre(glxBadDrawable(), glxBadDrawable()));
}

}  // namespace
}  // namespace qor::test
