// What another thread does to the contexts of a make-current while the make-current holds none of
// the library's locks: it destroys the old context or the new one, or makes the new one current
// itself. The make-current is held there until the other thread is done, by the stand-in, which
// keeps the request whose reply it awaits, or in XLockDisplay, which the program replaces. Each
// test runs in a process of its own.
//
// The real server is not grabbed. A core module draws through a connection of its own to it, and
// the library calls the module under ThreadHashLock, so a grab would hold up a direct release, and
// with it every other GLX call.

#include "glx_fixture.h"

#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/standard_error.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

/// For each step of the threads while the make-current is held, none of which waits for it, and for
/// the make-current to end. A sanitizer on a loaded machine makes them slow.
constexpr auto kLimit = 20s;
constexpr Rect kOldPlace{0, 0, 32, 32};
constexpr Rect kNewPlace{40, 0, 32, 32};

/// From which context to which.
struct Change {
    const char* name;
    bool oldIsDirect;
    bool newIsDirect;
    /// The new one was created on a second display of the same server.
    bool onASecondDisplay;
};

constexpr Change kChanges[] = {
    {"IndirectToDirect", false, true, false},
    {"DirectToIndirect", true, false, false},
    {"IndirectToIndirectOnASecondDisplay", false, false, true},
    {"IndirectToDirectOnASecondDisplay", false, true, true},
    {"DirectToIndirectOnASecondDisplay", true, false, true},
};

/// What another thread does while the make-current waits, and what is left afterwards.
struct Meddling {
    const char* name;
    enum Act { DestroysTheOld, DestroysTheNew, TakesTheNew } act;
    /// The make-current succeeds, whenever the act comes.
    bool makes;
    bool oldStays;
    bool newStays;
};

constexpr Meddling kMeddlings[] = {
    {"DestroyingTheOld", Meddling::DestroysTheOld, true, false, true},
    {"DestroyingTheNew", Meddling::DestroysTheNew, false, true, false},
    // The context counts as current in the thread that is making it current.
    {"TakingTheNew", Meddling::TakesTheNew, true, true, true},
};

/// Where the make-current is held while the other thread meddles.
struct Hold {
    const char* name;
    enum Place {
        /// In XLockDisplay of the current context's display, which the library calls as the first
        /// step of the change begins. Until then the context is nobody's, and another thread may
        /// take it first.
        AsItBegins,
        /// At the server, which holds the request whose reply the make-current awaits.
        AtTheServer,
        /// In XLockDisplay of the new display, which a change of displays calls as its second
        /// step begins.
        BetweenTheSteps,
    } place;
};

constexpr Hold kHolds[] = {
    {"AsItBegins", Hold::AsItBegins},
    {"", Hold::AtTheServer},
    {"BetweenTheSteps", Hold::BetweenTheSteps},
};

struct Case {
    Road road;
    Change change;
    Meddling meddling;
    Hold hold;
};

bool applies(const Road& road, const Change& change, const Meddling& meddling, const Hold& hold) {
    // The indirect road has no direct contexts.
    if (road.screens == 0 && (change.oldIsDirect || change.newIsDirect)) return false;
    if (hold.place == Hold::AsItBegins) return meddling.act != Meddling::TakesTheNew;
    return hold.place != Hold::BetweenTheSteps || change.onASecondDisplay;
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const Road& road : kRoads) {
        for (const Change& change : kChanges) {
            for (const Meddling& meddling : kMeddlings) {
                for (const Hold& hold : kHolds) {
                    if (applies(road, change, meddling, hold)) {
                        cases.push_back({road, change, meddling, hold});
                    }
                }
            }
        }
    }
    return cases;
}

/// The first thread that passes once it is armed waits there until it is let go. Shared, since
/// that thread may leave it after the test has gone on.
class Gate {
public:
    void arm() { armed_ = true; }

    void pass() {
        if (!armed_.exchange(false)) return;
        arrival_.set_value();
        release_.wait_for(kLimit);
    }

    /// False if no thread came.
    bool awaitArrival() { return arrived_.wait_for(kLimit) == std::future_status::ready; }

    void letGo() { letGo_.set_value(); }

private:
    std::atomic<bool> armed_ = false;
    std::promise<void> arrival_;
    std::future<void> arrived_ = arrival_.get_future();
    std::promise<void> letGo_;
    std::shared_future<void> release_ = letGo_.get_future().share();
};

/// The gate in XLockDisplay, and the display whose lock passes it.
std::mutex lockGateMutex;
Display* lockGateDisplay = nullptr;
std::shared_ptr<Gate> lockGate;

void setLockGate(Display* display, std::shared_ptr<Gate> gate) {
    const std::lock_guard lock(lockGateMutex);
    lockGateDisplay = display;
    lockGate = std::move(gate);
}

/// A context and a window of its own.
struct Party {
    Display* display;
    Window window;
    GLXContext context;
};

/// Whether the context behind `handle` is still allocated. The library looks a handle up among
/// the contexts that it holds, so this reads nothing that has been freed.
bool isAllocated(Display* display, GLXContext handle) {
    int screen = -1;
    return glXQueryContext(display, handle, GLX_SCREEN, &screen) != GLX_BAD_CONTEXT;
}

class WhileAMakeCurrentWaits : public ServerTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        XInitThreads();
        ASSERT_TRUE(glXInitThreadsQOR());
        const Road& road = GetParam().road;
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        // The indirect road's contexts are on a stand-in too, one without direct access, so that
        // their requests can be held.
        if (road.screens == 0) {
            connect({.directAccess = false, .keepLog = false});
        } else {
            connect({.screens = road.screens, .keepLog = false});
        }
        if (change().onASecondDisplay) second_ = openDisplay(server().displayName());
    }

    static const Change& change() { return GetParam().change; }
    static const Meddling& meddling() { return GetParam().meddling; }

    Display* newDisplay() const { return second_ ? second_.get() : display; }

    /// Made current once and released, so that a make-current of it asks the server nothing but
    /// to bind it: the display is set up, and a direct context's window known.
    static Party party(Display* dpy, bool direct, const Rect& place) {
        VisualAttributes attributes = usualVisual();
        attributes.push_back(None);
        const XOwned<XVisualInfo> visual(
            glXChooseVisual(dpy, DefaultScreen(dpy), attributes.data()));
        EXPECT_TRUE(visual);
        const Party made{dpy, createWindow(dpy, place, visual.get()),
                         glXCreateContext(dpy, visual.get(), nullptr, direct)};
        EXPECT_EQ(glXIsDirect(dpy, made.context), direct);
        EXPECT_TRUE(glXMakeCurrent(dpy, made.window, made.context));
        EXPECT_TRUE(glXMakeCurrent(dpy, None, nullptr));
        return made;
    }

    /// Lets the thread that waits in awaitTheHold() go on, holds its make-current where the case
    /// says, and runs `meddle` meanwhile.
    void meddleWhileHeld(const std::function<void()>& meddle) {
        const auto gate = std::make_shared<Gate>();
        switch (GetParam().hold.place) {
            case Hold::AsItBegins: setLockGate(display, gate); break;
            case Hold::AtTheServer:
                server().onGlx(glx::kMakeCurrent, [gate](const WireRequest&) {
                    gate->pass();
                    return Action::forward();
                });
                break;
            case Hold::BetweenTheSteps: setLockGate(newDisplay(), gate); break;
        }
        gate->arm();
        mayGoOn_.count_down();
        const bool held = gate->awaitArrival();
        std::future<void> meddler = std::async(std::launch::async, meddle);
        const bool met = meddler.wait_for(kLimit) == std::future_status::ready;
        gate->letGo();
        meddler.wait();
        server().clearScripts();
        setLockGate(nullptr, nullptr);
        EXPECT_TRUE(held) << "the make-current was never held";
        EXPECT_TRUE(met) << "the other thread waited for the make-current";
    }

    void awaitTheHold() { mayGoOn_.wait(); }

private:
    std::optional<ScopedEnv> xinerama_;
    XOwned<Display> second_;
    std::latch mayGoOn_{1};
};

/// The context that is current and the one being bound stay allocated while the make-current uses
/// them, and once it has begun, the one being bound is nobody else's. A destroyed one is freed once
/// nothing uses it: once the make-current has released it or has ended, or the binding that it made
/// has been released.
TEST_P(WhileAMakeCurrentWaits, ItsContextsAreNeitherFreedNorTaken) {
    const Party before = party(display, change().oldIsDirect, kOldPlace);
    const Party after = party(newDisplay(), change().newIsDirect, kNewPlace);

    struct Outcome {
        bool made = false;
        GLXContext current = nullptr;
    };
    std::latch holdsTheOld{1};
    std::future<Outcome> making = std::async(std::launch::async, [&] {
        EXPECT_TRUE(glXMakeCurrent(before.display, before.window, before.context));
        holdsTheOld.count_down();
        awaitTheHold();
        Outcome outcome;
        outcome.made = glXMakeCurrent(after.display, after.window, after.context);
        outcome.current = glXGetCurrentContext();
        EXPECT_TRUE(glXMakeCurrent(after.display, None, nullptr));
        return outcome;
    });
    holdsTheOld.wait();
    meddleWhileHeld([&] {
        switch (meddling().act) {
            case Meddling::DestroysTheOld: glXDestroyContext(before.display, before.context); break;
            case Meddling::DestroysTheNew: glXDestroyContext(after.display, after.context); break;
            case Meddling::TakesTheNew:
                EXPECT_THAT(
                    stderrOf([&] {
                        EXPECT_FALSE(glXMakeCurrent(after.display, after.window, after.context));
                    }),
                    testing::StartsWith("App Error"));
                break;
        }
    });
    if (making.wait_for(kLimit) != std::future_status::ready) {
        std::fprintf(stderr, "The make-current never ends\n");
        ADD_FAILURE() << "the make-current hangs";
        std::_Exit(EXIT_FAILURE);
    }

    const Outcome outcome = making.get();
    EXPECT_EQ(outcome.made, outcome.current == after.context);
    if (meddling().makes) {
        EXPECT_TRUE(outcome.made);
    }
    EXPECT_EQ(isAllocated(before.display, before.context), meddling().oldStays);
    EXPECT_EQ(isAllocated(after.display, after.context), meddling().newStays);
    if (meddling().oldStays) glXDestroyContext(before.display, before.context);
    if (meddling().newStays) glXDestroyContext(after.display, after.context);
}

INSTANTIATE_TEST_SUITE_P(, WhileAMakeCurrentWaits, testing::ValuesIn(everyCase()),
                         [](const auto& instance) {
                             const Case& shown = instance.param;
                             return std::string(shown.road.name) + shown.change.name +
                                    shown.meddling.name + shown.hold.name;
                         });

}  // namespace

/// For the cases that hold the make-current in XLockDisplay.
void passLockGate(Display* display) {
    std::shared_ptr<Gate> gate;
    {
        const std::lock_guard lock(lockGateMutex);
        if (display == lockGateDisplay) gate = lockGate;
    }
    if (gate) gate->pass();
}

}  // namespace qor::test

extern "C" [[gnu::visibility("default")]] void XLockDisplay(Display* display) {
    using Real = void (*)(Display*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XLockDisplay"));
    qor::test::passLockGate(display);
    real(display);
}
