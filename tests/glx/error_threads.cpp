#include "error_threads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qor::test {

void earnErrors(Display* display, Errors kind, const std::atomic<bool>& stop,
                std::atomic<int>& loops) {
    for (; !stop; ++loops) {
        if (kind == Errors::BeforeTheReply) XMapWindow(display, kNoWindow);
        Window root = None;
        int x = 0;
        int y = 0;
        unsigned size = 0;
        XGetGeometry(display, kNoDrawable, &root, &x, &y, &size, &size, &size, &size);
    }
}

int failuresOf(std::future<int>& glxThread, const char* what) {
    if (glxThread.wait_for(kRoundsLimit) != std::future_status::ready) {
        std::fprintf(stderr, "%s hangs beside the thread that earns errors\n", what);
        ADD_FAILURE() << "the threads hang";
        std::_Exit(EXIT_FAILURE);
    }
    return glxThread.get();
}

void expectTheirErrors(const std::vector<int>& codes) {
    EXPECT_FALSE(codes.empty());
    EXPECT_TRUE(std::ranges::all_of(
        codes, [](int code) { return code == BadWindow || code == BadDrawable; }));
}

unsigned long aheadOfReplies(Display* display) {
    return NextRequest(display) - 1 - LastKnownRequestProcessed(display);
}

unsigned long xlibRoundTripDistance(Display* display) {
    XSync(display, False);
    unsigned long highest = 0;
    for (;;) {
        XNoOp(display);
        const unsigned long ahead = aheadOfReplies(display);
        if (ahead < highest) return highest;
        highest = ahead;
    }
}

void pushFarAhead(Display* display, unsigned long distance, unsigned long lead) {
    XSync(display, False);
    while (aheadOfReplies(display) + lead + 1 < distance) XNoOp(display);
}

void ErrorThreadTest::connectTo(const Stand& on) {
    XInitThreads();
    if (on.forceIndirect) forceIndirect_.emplace("QOR_OGL_FORCE_INDIRECT", "1");
    if (on.screens == 0) {
        connectToHeadless();
    } else {
        connect({.screens = on.screens, .glxMinorVersion = on.glxMinorVersion, .keepLog = false});
    }
}

}  // namespace qor::test
