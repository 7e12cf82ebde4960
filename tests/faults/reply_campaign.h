#pragma once

#include "tracing/tracing_fixture.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "faults/damage.h"

namespace qor::test {

/// Which request a row is about.
struct RequestKind {
    enum Family { kGlx, kVendor, kPanoramiX } family;
    uint32_t code;
};

constexpr RequestKind opcode(uint32_t code) { return {RequestKind::kGlx, code}; }
constexpr RequestKind vendorCode(uint32_t code) { return {RequestKind::kVendor, code}; }
constexpr RequestKind panoramiXOpcode(uint32_t code) { return {RequestKind::kPanoramiX, code}; }

/// The caller's memory, which passes for a pointer of any type.
struct Memory {
    void* start;

    template <typename T>
    operator T*() const {
        return static_cast<T*>(start);
    }
};

/// Calls the library. With well-formed replies it must write to the memory or return nonzero, and
/// do the same every time.
using Operation = std::function<int64_t(Memory)>;

/// The operation `function(args..., memory)`.
Operation into(auto function, auto... args) {
    return [=](Memory memory) {
        function(args..., memory);
        return 0;
    };
}

/// The operation `return function(args...)`.
Operation resultOf(auto function, auto... args) {
    return [=](Memory) { return function(args...); };
}

/// One row of the campaign.
struct Exchange {
    RequestKind request;
    /// Action::forward() stands for the stand-in's own answer.
    StandInServer::Script wellFormedReply;
    /// The bytes of the caller's memory that may be written.
    size_t capacity;
    Operation operation;
};

class Saboteur;

/// Serves damaged replies. After each, the caller's memory must be untouched outside its capacity,
/// the connection in step, and a well-formed reply have the effect that it had before.
///
/// A query that copies an object whole first asks for the object's size. Those answers are damaged
/// too, in each way that SizeDamage names, alone and together with the object's reply. A size that
/// still passes for a larger object's may let the library store more, though never more than the
/// object's reply brought.
///
/// QOR_CAMPAIGN_REPLIES is the number of damaged replies for each row, and QOR_CAMPAIGN_SEED
/// chooses them. No GLX request reaches the real server, which would be at odds with a client that
/// has been lied to.
class ReplyCampaign : public TracingTest {
protected:
    static constexpr int kConfigId = 1;
    static constexpr Rect kPlace = {0, 0, 1024, 64};

    /// Connects to a server with two visuals: the root window's, and one for overlays.
    void stage(StandInOptions options);

    /// The same, and makes a context current.
    void stageWithContext(const StandInOptions& options);

    void run(const std::vector<Exchange>& rows);

    /// The well-formed replies that this server gives unless a row says otherwise.
    Action visualConfigs() const;
    Action fbConfigs() const;
    static Action contextTag() { return Action::reply(WireBytes().u32(1)); }

    static void expectInStep(Display* connection);

    XVisualInfo overlayVisual{};

private:
    void scriptBackground();
    void runRow(const Exchange& row, Random random, unsigned replies);

    /// The well-formed answers to the queries of an object's size pass through it.
    std::shared_ptr<Saboteur> sizes_;

    ScopedEnv mode_{"QOR_OGL_XINERAMA", "singlethread"};
};

}  // namespace qor::test
