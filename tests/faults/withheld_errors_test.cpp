// BadAlloc and BadAccess in place of an awaited reply. Xlib's reply wait hands these two back to
// its caller without reporting them, where it reports every other error.

#include "faults/reply_campaign.h"

#include <array>
#include <ostream>
#include <string>
#include <tuple>

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using W = WireBytes;

/// A server on which the queries of a context go through the indirect encoder.
struct IndirectRoad {
    const char* name;
    StandInOptions options;
};

void PrintTo(const IndirectRoad& road, std::ostream* out) { *out << road.name; }

const IndirectRoad kIndirectRoads[] = {
    {"QorServer", {.directAccess = false}},
    {"QorWall", {.directAccess = false, .screens = 2}},
    {"OtherVendor", {.vendor = kOtherVendor}},
};

/// What an error says of itself.
struct Seen {
    int code;
    int request;
    int minor;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
        return out << "error " << seen.code << " of request " << seen.request << "." << seen.minor;
    }
};

class WithheldErrors : public ReplyCampaign,
                       public testing::WithParamInterface<std::tuple<IndirectRoad, int>> {
protected:
    void SetUp() override { stageWithContext(std::get<0>(GetParam()).options); }

    static int withheld() { return std::get<1>(GetParam()); }

    std::vector<Seen> takeErrors() {
        std::vector<Seen> seen;
        for (const XErrorEvent& error : errors.take(display)) {
            seen.push_back({error.error_code, error.request_code, error.minor_code});
        }
        return seen;
    }

    Seen glxError(int code, int minorOpcode) {
        return {code, server().glxCodes().majorOpcode, minorOpcode};
    }
};

/// The error answers the last request of the batch. Those before it, which ask for the size of
/// the object that the query copies, get their answers.
TEST_P(WithheldErrors, InPlaceOfAQuerysReplyReachTheHandlerOnce) {
    constexpr uint32_t kGetIntegerv = 117;
    constexpr uint32_t kGetPixelMapfv = 125;
    constexpr uint32_t kGetTexImage = 135;
    constexpr uint8_t kCanary = 0xC5;
    struct Query {
        uint32_t opcode;
        /// The last word of the request that the error answers; 0 for any of this opcode.
        uint32_t pname;
        Operation operation;
    };
    const Query queries[] = {
        {kGetIntegerv, GL_MAX_TEXTURE_SIZE, into(glGetIntegerv, GL_MAX_TEXTURE_SIZE)},
        {kGetIntegerv, GL_COMPRESSED_TEXTURE_FORMATS,
         into(glGetIntegerv, GL_COMPRESSED_TEXTURE_FORMATS)},
        {kGetPixelMapfv, 0, into(glGetPixelMapfv, GL_PIXEL_MAP_I_TO_R)},
        {kGetTexImage, 0, into(glGetTexImage, GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE)},
    };
    for (const auto& [opcode, pname, operation] : queries) {
        SCOPED_TRACE(testing::Message() << "request " << opcode << ", pname " << pname);
        server().onGlx(opcode, [pname, code = withheld()](const WireRequest& request) {
            if (pname == 0 || request.at(request.size() - 4) == pname) {
                return Action::error(request, code);
            }
            return Action::reply(W().u32(0, 1, 2));  // a size of 2
        });
        std::array<uint8_t, 256> memory;
        memory.fill(kCanary);
        operation({memory.data()});
        EXPECT_THAT(memory, Each(kCanary)) << "the failed query stored something";
        EXPECT_THAT(takeErrors(), ElementsAre(glxError(withheld(), opcode)));
        expectInStep(display);
    }
}

/// The binding again of the current context after the server refuses a make-current is the
/// library's own business, and so is its error, of whatever kind.
TEST_P(WithheldErrors, InPlaceOfTheLibrarysOwnReplyStayWithIt) {
    GLXContext refused = glXCreateContext(display, gl->visual.get(), nullptr, False);
    ASSERT_NE(refused, nullptr);
    server().onGlx(glx::kMakeCurrent, [code = withheld()](const WireRequest& request) {
        constexpr size_t kContext = 8;
        constexpr size_t kPreviousTag = 12;
        if (request.at(kContext) == None) return contextTag();  // a release
        // The binding again has no context to replace, and so no context tag.
        return Action::error(request, request.at(kPreviousTag) == 0 ? code : BadMatch);
    });
    EXPECT_FALSE(glXMakeCurrent(display, gl->window, refused));
    EXPECT_THAT(takeErrors(), ElementsAre(glxError(BadMatch, glx::kMakeCurrent)));
    EXPECT_EQ(glXGetCurrentContext(), gl->context);
    glXDestroyContext(display, refused);
}

INSTANTIATE_TEST_SUITE_P(, WithheldErrors,
                         testing::Combine(testing::ValuesIn(kIndirectRoads),
                                          testing::Values(BadAlloc, BadAccess)),
                         [](const auto& instance) {
                             const int code = std::get<1>(instance.param);
                             return std::string(std::get<0>(instance.param).name) +
                                    (code == BadAlloc ? "BadAlloc" : "BadAccess");
                         });

}  // namespace
}  // namespace qor::test
