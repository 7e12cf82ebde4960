// A thread of the display that earns X errors while another is inside GLX, on each road. Xlib
// locks the display for the program before it calls the error handler, so a GLX call that waited
// for its reply under that lock would never see it.
#pragma once

#include "glx_fixture.h"

#include "support/scoped_env.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace qor::test {

/// The rounds take well under a second, and a sanitizer makes that several times longer.
inline constexpr std::chrono::seconds kRoundsLimit{60};
/// IDs that belong to nobody.
inline constexpr XID kNoWindow = 0x0fffe000;
inline constexpr XID kNoDrawable = 0x0ffff000;

/// Where the GLX thread makes its contexts current.
struct Stand {
    const char* name;
    int screens;  ///< Of the stand-in server; 0 for the headless server and its indirect contexts.
    bool forceIndirect = false;
    /// Of the stand-in's GLX. Below 3, the library sends SGIX requests in place of GLX 1.3's,
    /// and the Qor server answers them.
    int glxMinorVersion = 3;

    bool isDirect() const { return screens > 0 && !forceIndirect; }
};

inline constexpr Stand kIndirect = {"Indirect", 0};
inline constexpr Stand kIndirectWall = {"IndirectWall", 4, true};
inline constexpr Stand kDirect = {"Direct", 1};
inline constexpr Stand kDirectWall = {"DirectWall", 4};
inline constexpr Stand kIndirectWallGlx12 = {"IndirectWallGlx12", 4, true, 2};

/// What the other thread's requests earn.
enum class Errors {
    /// An error of a request without a reply comes in while the thread waits for a later reply.
    BeforeTheReply,
    /// Only the request that the thread waits for has an error.
    InPlaceOfTheReply,
};

/// Round trips on `display` that earn errors of `kind`, until `stop`. Each counts in `loops`.
void earnErrors(Display* display, Errors kind, const std::atomic<bool>& stop,
                std::atomic<int>& loops);

/// What `glxThread` returns, unless it hangs: then the process ends with the failure, which names
/// `what`, since the threads can be neither joined nor left.
int failuresOf(std::future<int>& glxThread, const char* what = "the GLX thread");

/// That `codes` are those of earnErrors, and that there are some.
void expectTheirErrors(const std::vector<int>& codes);

/// The requests of `display` beyond the last one whose answer Xlib has read.
unsigned long aheadOfReplies(Display* display);

/// How far Xlib lets a display's requests run ahead before it makes a round trip of its own, found
/// by sending requests without replies until it does.
unsigned long xlibRoundTripDistance(Display* display);

/// Leaves `display` `lead` requests and one short of `distance`, with no other thread using it.
void pushFarAhead(Display* display, unsigned long distance, unsigned long lead);

/// Connects `display` for a stand, with the environment that it needs.
class ErrorThreadTest : public GlxTest {
protected:
    void connectTo(const Stand& on);

private:
    std::optional<ScopedEnv> forceIndirect_;
};

}  // namespace qor::test
