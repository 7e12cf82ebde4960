// The X errors of threads that share a display with threads in GLX. The library sends some
// requests of its own, whose errors are its business alone, while other threads read the display;
// the errors of everybody else's must still reach the program's handler, each once. Each test runs
// in a process of its own, since glXInitThreadsQOR lasts for the process.

#include "glx_fixture.h"

#include "support/event_waiter.h"
#include "support/roads.h"
#include "support/scoped_env.h"

#include <X11/Xproto.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace qor::test {
namespace {

constexpr int kErringThreads = 2;
constexpr int kGlThreads = 2;
/// No client of the server has this resource.
constexpr XID kNoDrawable = 0x0ffff000;
constexpr Rect kPlace{10, 10, 16, 16};

/// Which of the library's own requests the server is held on, until the pollers have read the
/// display, so that the question and the pollers surely meet.
enum class Held {
    Nothing,
    WindowQuestion,  ///< GetWindowAttributes, the first of the questions about a new window.
    Release,         ///< A GLX MakeCurrent of no context.
};

/// What a GL thread does over and over, which makes the library send requests of its own.
struct Probe {
    const char* name;
    int rounds;
    /// One round, with the thread's own context, which is current on none.
    void (*round)(Display* display, const XVisualInfo& visual, GLXContext context);
    Held held = Held::Nothing;
};

/// A window that the thread leaves to another thread to destroy.
Window destroyedWindow(Display* display, const XVisualInfo& visual) {
    const Window window = createWindow(display, kPlace, &visual);
    std::thread([&] {
        XDestroyWindow(display, window);
        XFlush(display);
    }).join();
    return window;
}

/// A thread that ends with its context current leaves the library to release it.
void endWithContextCurrent(Display* display, const XVisualInfo& visual, GLXContext context) {
    const Window window = createWindow(display, kPlace, &visual);
    std::thread([&] { EXPECT_TRUE(glXMakeCurrent(display, window, context)); }).join();
    XDestroyWindow(display, window);
}

/// A thread that has destroyed its window before it ends leaves commands that the server refuses,
/// and a release that it refuses too. It keeps the context bound then, so each round has its own.
void endAfterDestroyingWindow(Display* display, const XVisualInfo& visual, GLXContext /*unused*/) {
    const Window window = createWindow(display, kPlace, &visual);
    XVisualInfo chosen = visual;
    GLXContext context = glXCreateContext(display, &chosen, nullptr, True);
    std::thread([&] {
        EXPECT_TRUE(glXMakeCurrent(display, window, context));
        XDestroyWindow(display, window);
        XFlush(display);
        glClear(GL_COLOR_BUFFER_BIT);
    }).join();
    glXDestroyContext(display, context);
}

/// A window that the library hasn't seen makes it ask the server what the window is.
void bindToNewWindow(Display* display, const XVisualInfo& visual, GLXContext context) {
    const Window window = createWindow(display, kPlace, &visual);
    EXPECT_TRUE(glXMakeCurrent(display, window, context));
    EXPECT_TRUE(glXMakeCurrent(display, None, nullptr));
    XDestroyWindow(display, window);
}

/// The questions fail, and so does the make-current, without an X error.
void bindToDestroyedWindow(Display* display, const XVisualInfo& visual, GLXContext context) {
    EXPECT_FALSE(glXMakeCurrent(display, destroyedWindow(display, visual), context));
}

constexpr Probe kReleaseAtThreadEnd{
    .name = "ReleaseAtThreadEnd", .rounds = 150, .round = endWithContextCurrent};
constexpr Probe kMakeCurrentOnNewWindows{
    .name = "MakeCurrentOnNewWindows", .rounds = 150, .round = bindToNewWindow};
constexpr Probe kMakeCurrentOnDestroyedWindows{.name = "MakeCurrentOnDestroyedWindows",
                                               .rounds = 100,
                                               .round = bindToDestroyedWindow,
                                               .held = Held::WindowQuestion};
constexpr Probe kEndAfterDestroyingWindows{.name = "EndAfterDestroyingWindows",
                                           .rounds = 100,
                                           .round = endAfterDestroyingWindow,
                                           .held = Held::Release};

/// What else goes on while the GL threads probe.
struct Traffic {
    const char* name;
    /// The erring threads of the first display pad their questions with NoOperations until this
    /// many have gone out, and the GL threads go on until then.
    int requests = 0;
    bool secondDisplay = false;
    /// A thread of each display waits in XNextEvent, and so reads what comes while it waits. There
    /// are no erring threads then.
    bool eventWaiter = false;
};

constexpr Traffic kJustErrors{.name = ""};
/// Several times the 16-bit numbers that an error carries.
constexpr Traffic kPastSeveralWraps{.name = "PastSeveralWraps", .requests = 140'000};
/// Everything happens on another display too, whose errors must stay with it.
constexpr Traffic kBesideASecondDisplay{.name = "BesideASecondDisplay", .secondDisplay = true};
/// The errors of the library's requests may then be read after their reply has been awaited.
constexpr Traffic kBesideAnEventWaiter{.name = "BesideAnEventWaiter", .eventWaiter = true};

/// Holds the real server, from a connection of the test's own, whenever the stand-in sees one of
/// the library's requests arrive, until every poller has read its display once while the request
/// waited. Without the hold, the reply could come before a poller looked.
class Meeting {
public:
    Meeting(const std::string& serverName, int pollers)
        : holder_(openDisplay(serverName)), polledIn_(pollers, 0) {}

    /// On the stand-in's thread, before the request goes on to the real server.
    void hold() {
        const std::lock_guard lock(mutex_);
        ++requests_;
        if (held_) return;
        XGrabServer(holder_.get());
        XSync(holder_.get(), False);
        held_ = true;
        ++holds_;
    }

    /// On the thread of poller number `poller`.
    void poll(Display* display, int poller) {
        uint64_t during = 0;
        {
            const std::lock_guard lock(mutex_);
            if (held_) during = holds_;
        }
        XPending(display);
        const std::lock_guard lock(mutex_);
        if (during == 0 || during != holds_ || !held_) return;
        polledIn_[poller] = during;
        if (std::ranges::count(polledIn_, holds_) < std::ssize(polledIn_)) return;
        XUngrabServer(holder_.get());
        XFlush(holder_.get());
        held_ = false;
    }

    /// How many requests were held, one hold for those that came together.
    uint64_t requests() {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    XOwned<Display> holder_;
    bool held_ = false;
    uint64_t holds_ = 0;
    uint64_t requests_ = 0;
    /// For each poller, the latest hold during which it read its display.
    std::vector<uint64_t> polledIn_;
};

/// One display, its visual, and the errors that its erring threads asked for.
struct Client {
    Display* display;
    XOwned<XVisualInfo> visual;
    std::atomic<int> questions = 0;
};

class SharedDisplayErrors : public ServerTest,
                            public testing::WithParamInterface<std::tuple<Road, Probe, Traffic>> {
protected:
    void SetUp() override {
        XInitThreads();
        const auto& [road, probe, traffic] = GetParam();
        if (road.xinerama) xinerama_.emplace("QOR_OGL_XINERAMA", road.xinerama);
        if (road.screens > 0) {
            connect({.screens = road.screens, .keepLog = false});
        } else if (probe.held != Held::Nothing) {
            // Only a stand-in can hold the server on a request, so the contexts are indirect there.
            connect({.directAccess = false, .keepLog = false});
        } else {
            connectToHeadless();
        }
        ASSERT_TRUE(glXInitThreadsQOR());
        clients_.emplace_back(display, chooseVisual(display));
        if (traffic.secondDisplay) {
            second_ = openDisplay(DisplayString(display));
            clients_.emplace_back(second_.get(), chooseVisual(second_.get()));
        }
        meeting_.emplace(headless.displayName(), std::ssize(clients_));
        if (probe.held != Held::Nothing) holdOn(probe.held);
    }

    /// Runs the probe on the GL threads of each display, while other threads ask about a drawable
    /// that doesn't exist and one polls the display, until the GL threads are done.
    void askWhileProbing() {
        const auto& [road, probe, traffic] = GetParam();
        std::atomic<bool> probing = true;
        std::atomic<int> padding = 0;
        const auto padded = [&] { return padding >= traffic.requests; };
        // Xlib can't have the program's errors beside a thread that waits for events: it takes an
        // error in place of an awaited reply for a broken connection, or ends the process when a
        // thread polls for events after the program's handler has let go of the display.
        const int erringThreads = traffic.eventWaiter ? 0 : kErringThreads;
        std::vector<std::jthread> others;
        for (int index = 0; index < std::ssize(clients_); ++index) {
            Client& client = clients_[index];
            const bool pads = index == 0 && traffic.requests > 0;
            for (int thread = 0; thread < erringThreads; ++thread) {
                others.emplace_back([&, pads] {
                    while (probing) {
                        askForNothing(client.display);
                        ++client.questions;
                        if (pads && !padded()) padding += pad(client.display);
                    }
                });
            }
            others.emplace_back([&, index] {
                while (probing) meeting_->poll(client.display, index);
            });
        }
        std::deque<EventWaiter> waiters;
        if (traffic.eventWaiter) {
            for (Client& client : clients_) waiters.emplace_back(client.display);
        }
        // A core module may connect to the server as a context is created, and a held server
        // would keep it waiting there, so the contexts are made before the first hold.
        std::vector<std::pair<Client*, GLXContext>> contexts;
        for (Client& client : clients_) {
            for (int thread = 0; thread < kGlThreads; ++thread) {
                contexts.emplace_back(
                    &client, glXCreateContext(client.display, client.visual.get(), nullptr, True));
            }
        }
        {
            std::vector<std::jthread> gl;
            for (const auto& [client, context] : contexts) {
                gl.emplace_back([&, client, context] {
                    for (int round = 0; round < probe.rounds || !padded(); ++round) {
                        probe.round(client->display, *client->visual, context);
                    }
                });
            }
        }
        for (const auto& [client, context] : contexts) glXDestroyContext(client->display, context);
        probing = false;
        others.clear();
        waiters.clear();
    }

    /// Each display's own errors reach the handler, each once, with that display, and no others.
    void expectEachErrorOnce() {
        for (Client& client : clients_) XSync(client.display, False);
        std::vector<XErrorEvent> all = errors.take(display);
        for (const Client& client : clients_) {
            int answered = 0;
            // How many of each kind came that nobody asked for: request, minor code, error.
            std::map<std::tuple<int, int, int>, int> others;
            for (const XErrorEvent& error : all) {
                if (error.display != client.display) continue;
                const bool theirs = error.request_code == X_GetGeometry &&
                                    error.error_code == BadDrawable &&
                                    error.resourceid == kNoDrawable;
                if (theirs) {
                    ++answered;
                } else {
                    ++others[{error.request_code, error.minor_code, error.error_code}];
                }
            }
            EXPECT_EQ(answered, client.questions);
            EXPECT_THAT(others, testing::IsEmpty());
        }
    }

    /// Every round of every GL thread sends at least one request that is held.
    void expectEachRoundHeld() {
        const Probe& probe = std::get<1>(GetParam());
        if (probe.held == Held::Nothing) return;
        const uint64_t rounds = uint64_t{kGlThreads} * clients_.size() * probe.rounds;
        EXPECT_GE(meeting_->requests(), rounds);
    }

private:
    static XOwned<XVisualInfo> chooseVisual(Display* on) {
        VisualAttributes attributes = usualVisual();
        attributes.push_back(None);
        return XOwned<XVisualInfo>(glXChooseVisual(on, DefaultScreen(on), attributes.data()));
    }

    static void askForNothing(Display* on) {
        Window root = None;
        int x = 0;
        int y = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        EXPECT_FALSE(
            XGetGeometry(on, kNoDrawable, &root, &x, &y, &width, &height, &border, &depth));
    }

    /// Sends requests that have neither reply nor error, and returns how many.
    static int pad(Display* on) {
        constexpr int kNoOperations = 500;
        for (int request = 0; request < kNoOperations; ++request) XNoOp(on);
        return kNoOperations;
    }

    /// The stand-in holds the real server on the library's request before passing it on.
    void holdOn(Held held) {
        const auto holding = [this](const WireRequest&) {
            meeting_->hold();
            return Action::forward();
        };
        if (held == Held::WindowQuestion) {
            server().onMajor(X_GetWindowAttributes, holding);
            return;
        }
        constexpr std::size_t kContextField = 8;
        server().onGlx(glx::kMakeCurrent, [holding](const WireRequest& request) {
            return request.at(kContextField) == None ? holding(request) : Action::forward();
        });
    }

    std::optional<ScopedEnv> xinerama_;
    XOwned<Display> second_;
    std::deque<Client> clients_;
    /// Without a held request, polling is all that it does.
    std::optional<Meeting> meeting_;
};

TEST_P(SharedDisplayErrors, EachErrorOfTheOtherThreadsReachesTheHandlerOnce) {
    askWhileProbing();
    expectEachErrorOnce();
    expectEachRoundHeld();
}

std::string nameOf(const testing::TestParamInfo<std::tuple<Road, Probe, Traffic>>& instance) {
    const auto& [road, probe, traffic] = instance.param;
    return std::string(road.name) + probe.name + traffic.name;
}

INSTANTIATE_TEST_SUITE_P(Everywhere, SharedDisplayErrors,
                         testing::Combine(testing::ValuesIn(kRoads),
                                          testing::Values(kReleaseAtThreadEnd),
                                          testing::Values(kJustErrors)),
                         nameOf);
// A direct context asks about a window that is new to it; on several screens it first asks the
// server for the window's other halves, and then about each.
static_assert(kRoads[1].screens == 1 && !kRoads[1].xinerama);
INSTANTIATE_TEST_SUITE_P(OneScreen, SharedDisplayErrors,
                         testing::Values(std::tuple(kRoads[1], kMakeCurrentOnNewWindows,
                                                    kJustErrors)),
                         nameOf);

constexpr Traffic kAllTraffic[] = {kJustErrors, kPastSeveralWraps, kBesideASecondDisplay,
                                   kBesideAnEventWaiter};
static_assert(kRoads[0].screens == 0);
INSTANTIATE_TEST_SUITE_P(DirectRoads, SharedDisplayErrors,
                         testing::Combine(testing::Values(kRoads[1], kRoads[2], kRoads[3]),
                                          testing::Values(kMakeCurrentOnDestroyedWindows),
                                          testing::ValuesIn(kAllTraffic)),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Indirect, SharedDisplayErrors,
                         testing::Combine(testing::Values(kRoads[0]),
                                          testing::Values(kEndAfterDestroyingWindows),
                                          testing::ValuesIn(kAllTraffic)),
                         nameOf);

}  // namespace
}  // namespace qor::test
