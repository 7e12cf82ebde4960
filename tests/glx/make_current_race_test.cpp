// What another thread does to the contexts of a make-current while the make-current holds none of
// the library's locks: it destroys the old context or the new one, or makes the new one current
// itself, or destroys the new one where a third thread has it current, and that thread lets go of
// it. The make-current is held there until the other thread is done, by the stand-in, which keeps
// the request whose reply it awaits, or in XLockDisplay, which the program replaces. The same for
// a creation and the context that it shares with. Each test runs in a process of its own; in the
// asan build LeakSanitizer watches it, and sees a context that is never freed once the library
// has forgotten it.
//
// The real server is not grabbed. A core module draws through a connection of its own to it, and
// the library calls the module under ThreadHashLock, so a grab would hold up a direct release, and
// with it every other GLX call.

#include "glx_fixture.h"

#include "support/roads.h"
#include "support/scoped_env.h"
#include "support/standard_error.h"

#include <X11/Xproto.h>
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
#include <thread>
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
    {"DirectToDirectOnASecondDisplay", true, true, true},
};

/// What another thread does while the make-current waits, and what is left afterwards.
struct Meddling {
    const char* name;
    enum Act {
        DestroysTheOld,
        DestroysTheNew,
        TakesTheNew,
        /// A third thread has the new one current from before the make-current on, and releases
        /// it once the other thread has destroyed it. The make-current leans on it all the while.
        DestroysTheNewWhereItIsCurrent,
        /// Destroys the new one, destroys it again, and tries to make it current.
        MisusesTheNew,
    } act;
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
    {"DestroyingTheNewWhereItIsCurrent", Meddling::DestroysTheNewWhereItIsCurrent, false, true,
     false},
    {"DestroyingTheNewTwiceAndTakingIt", Meddling::MisusesTheNew, false, true, false},
};

/// Where the make-current is held while the other thread meddles.
struct Hold {
    const char* name;
    enum Place {
        /// In XLockDisplay of the current context's display, which the library calls as the first
        /// step of the change begins. Until then the context is nobody's, and another thread may
        /// take it first.
        AsItBegins,
        /// At the server, which holds the release of the old context, an indirect one, before
        /// the new one is bound.
        AsTheOldIsReleased,
        /// At the server, which holds the binding of the new context, an indirect one.
        AsTheNewIsBound,
        /// At the server, which holds the library's question about the window, new to it, that
        /// the new context, a direct one, is being bound to.
        AsItAsksAboutTheWindow,
        /// In XLockDisplay of the new display, which a change of displays calls as its second
        /// step begins.
        BetweenTheSteps,
    } place;
};

constexpr Hold kHolds[] = {
    {"AsItBegins", Hold::AsItBegins},
    {"AsTheOldIsReleased", Hold::AsTheOldIsReleased},
    {"AsTheNewIsBound", Hold::AsTheNewIsBound},
    {"AsItAsksAboutTheWindow", Hold::AsItAsksAboutTheWindow},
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
    // Until the make-current begins, the new context is nobody's, and another thread may take it
    // first. From then on, no other thread has it current.
    const bool asItBegins = hold.place == Hold::AsItBegins;
    if (meddling.act == Meddling::TakesTheNew && asItBegins) return false;
    if (meddling.act == Meddling::DestroysTheNewWhereItIsCurrent && !asItBegins) return false;
    switch (hold.place) {
        case Hold::AsItBegins: return true;
        // A server takes over from an indirect context only on its own display.
        case Hold::AsTheOldIsReleased:
            return !change.oldIsDirect && (change.newIsDirect || change.onASecondDisplay);
        case Hold::AsTheNewIsBound: return !change.newIsDirect;
        case Hold::AsItAsksAboutTheWindow: return change.newIsDirect;
        case Hold::BetweenTheSteps: return change.onASecondDisplay;
    }
    return false;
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

/// A context and a window of its own, and another window that the library knows nothing of.
struct Party {
    Display* display;
    Window window;
    GLXContext context;
    Window newWindow;
};

/// A thread that has a context current until it is told to let go of it.
class Keeper {
public:
    explicit Keeper(const Party& party)
        : thread_([this, party] {
              EXPECT_TRUE(glXMakeCurrent(party.display, party.window, party.context));
              holds_.count_down();
              letGo_.wait();
              EXPECT_TRUE(glXMakeCurrent(party.display, None, nullptr));
          }) {
        holds_.wait();
    }
    ~Keeper() { letGo(); }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    /// Once it returns, the thread has released the context and ended.
    void letGo() {
        if (!thread_.joinable()) return;
        letGo_.count_down();
        thread_.join();
    }

private:
    std::latch holds_{1};
    std::latch letGo_{1};
    std::thread thread_;
};

/// Whether the context behind `handle` is still allocated. The library looks a handle up among
/// the contexts that it holds, so this reads nothing that has been freed.
bool isAllocated(Display* display, GLXContext handle) {
    int screen = -1;
    return glXQueryContext(display, handle, GLX_SCREEN, &screen) != GLX_BAD_CONTEXT;
}

/// A stand-in for the road, on which threads share displays.
class RaceTest : public ServerTest {
protected:
    void connectOn(const Road& road) {
        XInitThreads();
        ASSERT_TRUE(glXInitThreadsQOR());
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        // The indirect road's contexts are on a stand-in too, one without direct access, so that
        // their requests can be held.
        if (road.screens == 0) {
            connect({.directAccess = false, .keepLog = false});
        } else {
            connect({.screens = road.screens, .keepLog = false});
        }
    }

    /// Made current once and released, so that a make-current of it asks the server nothing but
    /// to bind it: the display is set up, and a direct context's window known.
    static Party party(Display* dpy, bool direct, const Rect& place) {
        VisualAttributes attributes = usualVisual();
        attributes.push_back(None);
        const XOwned<XVisualInfo> visual(
            glXChooseVisual(dpy, DefaultScreen(dpy), attributes.data()));
        EXPECT_TRUE(visual);
        const Party made{dpy, createWindow(dpy, place, visual.get()),
                         glXCreateContext(dpy, visual.get(), nullptr, direct),
                         createWindow(dpy, place, visual.get())};
        EXPECT_EQ(glXIsDirect(dpy, made.context), direct);
        EXPECT_TRUE(glXMakeCurrent(dpy, made.window, made.context));
        EXPECT_TRUE(glXMakeCurrent(dpy, None, nullptr));
        return made;
    }

private:
    std::optional<ScopedEnv> xinerama_;
};

class WhileAMakeCurrentWaits : public RaceTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        connectOn(GetParam().road);
        if (change().onASecondDisplay) second_ = openDisplay(server().displayName());
    }

    static const Change& change() { return GetParam().change; }
    static const Meddling& meddling() { return GetParam().meddling; }

    Display* newDisplay() const { return second_ ? second_.get() : display; }

    /// Lets the thread that waits in awaitTheHold() go on, holds its make-current where the case
    /// says, and runs `meddle` meanwhile.
    void meddleWhileHeld(const std::function<void()>& meddle) {
        const auto gate = std::make_shared<Gate>();
        switch (GetParam().hold.place) {
            case Hold::AsItBegins: setLockGate(display, gate); break;
            case Hold::AsTheOldIsReleased:
            case Hold::AsTheNewIsBound: {
                constexpr std::size_t kContextField = 8;
                const bool binds = GetParam().hold.place == Hold::AsTheNewIsBound;
                server().onGlx(glx::kMakeCurrent, [gate, binds](const WireRequest& request) {
                    if ((request.at(kContextField) != None) == binds) gate->pass();
                    return Action::forward();
                });
                break;
            }
            case Hold::AsItAsksAboutTheWindow:
                server().onMajor(X_GetWindowAttributes, [gate](const WireRequest&) {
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

    // Bound to a window that is new to the library, a direct context asks about it.
    const Window target =
        GetParam().hold.place == Hold::AsItAsksAboutTheWindow ? after.newWindow : after.window;
    std::optional<Keeper> keeper;
    if (meddling().act == Meddling::DestroysTheNewWhereItIsCurrent) keeper.emplace(after);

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
        outcome.made = glXMakeCurrent(after.display, target, after.context);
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
            case Meddling::DestroysTheNewWhereItIsCurrent:
                glXDestroyContext(after.display, after.context);
                keeper->letGo();
                break;
            case Meddling::MisusesTheNew:
                glXDestroyContext(after.display, after.context);
                glXDestroyContext(after.display, after.context);
                EXPECT_EQ(
                    stderrOf([&] {
                        EXPECT_FALSE(glXMakeCurrent(after.display, after.window, after.context));
                    }),
                    "");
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

class WhileACreationWaits : public RaceTest, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override { connectOn(GetParam()); }
};

/// A creation leans on the context that it shares with while it waits for the server. A thread
/// that has that context current and releases it, once another thread has destroyed it meanwhile,
/// leaves it to the creation to free. The creation is held as it takes the display again, after
/// the server has acknowledged it.
TEST_P(WhileACreationWaits, TheContextThatItSharesWithIsNotFreed) {
    const Party shared = party(display, false, kOldPlace);
    int configId = 0;
    ASSERT_EQ(glXQueryContext(display, shared.context, GLX_FBCONFIG_ID, &configId), Success);
    const int attributes[] = {GLX_FBCONFIG_ID, configId, None};
    int count = 0;
    const XOwned<GLXFBConfig> configs(
        glXChooseFBConfig(display, DefaultScreen(display), attributes, &count));
    ASSERT_EQ(count, 1);
    Keeper keeper(shared);

    const auto gate = std::make_shared<Gate>();
    server().onVendor(glx::kCreateContextWithConfigSGIX, [dpy = display, gate](const WireRequest&) {
        setLockGate(dpy, gate);
        gate->arm();
        return Action::forward();
    });
    std::future<GLXContext> creating = std::async(std::launch::async, [&] {
        return glXCreateContextWithConfigSGIX(display, configs.get()[0], GLX_RGBA_TYPE,
                                              shared.context, False);
    });
    const bool held = gate->awaitArrival();
    std::future<void> meddler = std::async(std::launch::async, [&] {
        glXDestroyContext(display, shared.context);
        keeper.letGo();
    });
    const bool met = meddler.wait_for(kLimit) == std::future_status::ready;
    gate->letGo();
    meddler.wait();
    setLockGate(nullptr, nullptr);
    EXPECT_TRUE(held) << "the creation was never held";
    EXPECT_TRUE(met) << "the other threads waited for the creation";
    if (creating.wait_for(kLimit) != std::future_status::ready) {
        std::fprintf(stderr, "The creation never ends\n");
        ADD_FAILURE() << "the creation hangs";
        std::_Exit(EXIT_FAILURE);
    }

    const GLXContext created = creating.get();
    EXPECT_TRUE(created);
    EXPECT_FALSE(isAllocated(display, shared.context));
    if (created) glXDestroyContext(display, created);
}

INSTANTIATE_TEST_SUITE_P(, WhileACreationWaits, testing::ValuesIn(kRoads),
                         [](const auto& instance) { return std::string(instance.param.name); });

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
