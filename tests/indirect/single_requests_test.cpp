// The requests that travel outside the render stream, and what is made of their replies.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using W = WireBytes;

// Scripts the server's replies and checks what the callers' arrays hold afterwards, and in many
// tests also which requests went out. Most reply data comes from valuesReply(), and storedBy()
// runs a query on a marked array and counts how many of those values arrived. A script has to be
// set before the query that it answers, and restart() before scripts meant for another GLX
// version. Replies that claim too much, too little or nonsense recur throughout, because what is
// stored must stay within the caller's room.
constexpr GLint kUntouched = -7;

/// A reply that claims `count` values, and has the integers from 1 to `present` as its data.
Action valuesReply(uint32_t count, int present) {
    W data;
    for (int value = 1; value <= present; ++value) data.u32(value);
    // The third header word is where a single value travels, so a count of 1 with nothing in the
    // data still delivers 1.
    return Action::reply(W().u32(0, count, 1), data);
}

class SingleRequestsTest : public WireTest {
protected:
    /// How many of the integers of valuesReply() the query stores.
    static int storedBy(const std::function<void(GLint*)>& query) {
        // The array has 64 elements, more than the 40 values of the longest reply used here, so a
        // store that goes too far lands inside it and is seen.
        std::array<GLint, 64> values;
        // The mark is negative, and the replies count up from 1, so a stored value can't be
        // mistaken for it.
        values.fill(kUntouched);
        query(values.data());
        int stored = 0;
        while (values.at(stored) == stored + 1) ++stored;
        // The count stops at the first element that breaks the sequence 1, 2, 3; what follows must
        // still carry the mark, or something was written out of place.
        EXPECT_THAT(std::span(values).subspan(stored), Each(kUntouched));
        return stored;
    }
};

TEST_F(SingleRequestsTest, FollowTheRenderCommandsBeforeThem) {
    // The word 0x100 is not zero, but its lowest byte is, and that byte is the GLboolean.
    // glIsList() below must therefore give GL_FALSE.
    server().onGlx(104, Action::reply(W().u32(7)));
    server().onGlx(141, Action::reply(W().u32(0x100)));
    glPushMatrix();
    EXPECT_EQ(glGenLists(2), 7U);
    EXPECT_EQ(glIsList(3), GL_FALSE);
    // The push waits in the buffer until glGenLists() needs an answer, and has to leave first. Its
    // four bytes are a length of 4 and the opcode 184.
    EXPECT_THAT(takeRequests(), ElementsAre(single(glx::kRender, W().u16(4, 184)),
                                            single(104, W().u32(2)), single(141, W().u32(3))));
}

TEST_F(SingleRequestsTest, NoReplyIsStoredBeyondWhatTheCallerMustHaveRoomFor) {
    // The stored count is the most that the pname, or the caller's own count for glGenTextures,
    // allows. An unknown pname gets 16 values from glGetIntegerv and glGetTexParameteriv, but only
    // one from glGetTexLevelParameteriv.
    struct Case {
        int opcode;
        int stored;
        std::function<void(GLint*)> query;
    };
    const Case cases[] = {
        {119, 3, [](GLint* v) { glGetLightiv(GL_LIGHT0, GL_SPOT_DIRECTION, v); }},
        {124, 1, [](GLint* v) { glGetMaterialiv(GL_FRONT, GL_SHININESS, v); }},
        {131, 4, [](GLint* v) { glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, v); }},
        {137, 16, [](GLint* v) { glGetTexParameteriv(GL_TEXTURE_2D, 0x7777, v); }},
        {139, 1, [](GLint* v) { glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, 0x7777, v); }},
        {149, 4, [](GLint* v) { glGetColorTableParameteriv(1, GL_COLOR_TABLE_BIAS, v); }},
        {117, 1, [](GLint* v) { glGetIntegerv(GL_MAX_TEXTURE_SIZE, v); }},
        {117, 2, [](GLint* v) { glGetIntegerv(GL_DEPTH_RANGE, v); }},
        {117, 3, [](GLint* v) { glGetIntegerv(GL_CURRENT_NORMAL, v); }},
        {117, 4, [](GLint* v) { glGetIntegerv(GL_VIEWPORT, v); }},
        {117, 16, [](GLint* v) { glGetIntegerv(GL_MODELVIEW_MATRIX, v); }},
        {117, 16, [](GLint* v) { glGetIntegerv(0x7777, v); }},
        {145, 2, [](GLint* v) { glGenTextures(2, reinterpret_cast<GLuint*>(v)); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.opcode);
        // Forty values are more than any row allows, so the limit has to come from the client.
        server().onGlx(each.opcode, valuesReply(40, 40));
        EXPECT_EQ(storedBy(each.query), each.stored);
        // In 32 bits, 0x40000001 values of four bytes wrap to a length of 4, which is just what
        // the one value present takes up. The claim only shows as false when the product is not
        // cut off.
        server().onGlx(each.opcode, valuesReply(0x40000001, 1));
        EXPECT_EQ(storedBy(each.query), 0) << "shorter than it claims";
        server().onGlx(each.opcode, valuesReply(0, 0));
        EXPECT_EQ(storedBy(each.query), 0) << "refused";
        server().onGlx(each.opcode, [](auto& request) { return Action::error(request, BadValue); });
        EXPECT_EQ(storedBy(each.query), 0) << "failed";
        // Exactly one error is expected, and taking it leaves the list empty for the next row.
        EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadValue));
    }
}

/// A server may claim more values than the object has. What OpenGL says the caller has room for
/// comes from the object's size, which is asked for first.
TEST_F(SingleRequestsTest, AnObjectOfValuesIsHeldToTheSizeThatTheServerGivesIt) {
    // Each row gives the server's answer for the size pname and the number of values that may then
    // be stored. A map of order 4 with three coordinates a point has room for 4 * 3 = 12.
    const struct {
        int opcode;
        std::map<uint32_t, int32_t> sizes;
        int stored;
        std::function<void(GLint*)> query;
    } cases[] = {
        {117,
         {{GL_NUM_COMPRESSED_TEXTURE_FORMATS, 5}},
         5,
         [](GLint* v) { glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, v); }},
        {126,
         {{GL_PIXEL_MAP_I_TO_I_SIZE, 7}},
         7,
         [](GLint* v) { glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_I, reinterpret_cast<GLuint*>(v)); }},
        {122, {{GL_ORDER, 4}}, 12, [](GLint* v) { glGetMapiv(GL_MAP1_VERTEX_3, GL_COEFF, v); }},
        // A negative size is no size at all.
        {117,
         {{GL_NUM_COMPRESSED_TEXTURE_FORMATS, -1}},
         0,
         [](GLint* v) { glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, v); }},
        {126,
         {{GL_PIXEL_MAP_I_TO_I_SIZE, -1}},
         0,
         [](GLint* v) { glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_I, reinterpret_cast<GLuint*>(v)); }},
    };
    for (const auto& [opcode, sizes, stored, query] : cases) {
        SCOPED_TRACE(opcode);
        const Action inflated = valuesReply(40, 40);
        // Any pname that is not in the table gets the inflated reply, so the size and the values
        // can come through the same opcode.
        server().onGlx(opcode, valueOfPname(sizes, inflated));
        // The size of a pixel map is asked for with opcode 117, while its values have their own
        // opcode. The order of a map goes through 122 like its coefficients.
        server().onGlx(117, valueOfPname(sizes, inflated));
        EXPECT_EQ(storedBy(query), stored);
    }

    // A map of two dimensions has two orders, 2 by 3 points of four values here.
    server().onGlx(122, [](const WireRequest& request) {
        // The pname is the last word of the request, and it tells the question about the order
        // from the one about the points.
        if (request.at(request.size() - 4) != GL_ORDER) return valuesReply(40, 40);
        return Action::reply(W().u32(0, 2), W().u32(2, 3));
    });
    // Two by three points of four values are 24, out of the 40 that the reply offers.
    EXPECT_EQ(storedBy([](GLint* v) { glGetMapiv(GL_MAP2_COLOR_4, GL_COEFF, v); }), 24);
}

/// A size answer that is not well formed is no answer: another count, a length that doesn't match
/// its count, or a negative value.
TEST_F(SingleRequestsTest, ASizeAnswerThatIsNotWellFormedIsNone) {
    const struct {
        int sizeOpcode;
        uint32_t sizePname;
        int opcode;
        std::function<void(GLint*)> query;
        Action wellFormed;
    } queries[] = {
        {117, GL_PIXEL_MAP_I_TO_I_SIZE, 126,
         [](GLint* v) { glGetPixelMapuiv(GL_PIXEL_MAP_I_TO_I, reinterpret_cast<GLuint*>(v)); },
         Action::reply(W().u32(0, 1, 4))},
        {117, GL_NUM_COMPRESSED_TEXTURE_FORMATS, 117,
         [](GLint* v) { glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, v); },
         Action::reply(W().u32(0, 1, 4))},
        {122, GL_ORDER, 122, [](GLint* v) { glGetMapiv(GL_MAP1_INDEX, GL_COEFF, v); },
         Action::reply(W().u32(0, 1, 4))},
        {122, GL_ORDER, 122, [](GLint* v) { glGetMapiv(GL_MAP2_INDEX, GL_COEFF, v); },
         Action::reply(W().u32(0, 2), W().u32(2, 2))},
    };
    // Each entry is wrong for both shapes of size answer. One value of 4 with a stray data word,
    // for example, has a length that doesn't fit its count for the first shape and the wrong count
    // for the second.
    const Action damaged[] = {
        valuesReply(16, 16),
        Action::reply(W().u32(0, 1, 4), W().u32(4)),
        Action::reply(W().u32(0, 2), W().u32(4)),
        Action::reply(W().u32(0, 2), W().u32(4, 4, 4, 4)),
        Action::reply(W().u32(0, 1, -4)),
        Action::reply(W().u32(0, 2), W().u32(2, -2)),
    };
    for (const auto& [sizeOpcode, sizePname, opcode, query, wellFormed] : queries) {
        SCOPED_TRACE(sizePname);
        const uint32_t pname = sizePname;
        const auto answer = [&](const Action& size) {
            // Copies the size and the pname, because the server runs the script after this helper
            // has returned.
            const StandInServer::Script script = [=](const WireRequest& request) {
                return request.at(request.size() - 4) == pname ? size : valuesReply(40, 40);
            };
            // Where both opcodes are the same, the same script is set twice, and it tells the two
            // questions apart by pname.
            server().onGlx(sizeOpcode, script);
            server().onGlx(opcode, script);
        };
        // Shows that the query works at all, so that the zeros below come from the damage.
        answer(wellFormed);
        EXPECT_EQ(storedBy(query), 4);
        for (const Action& size : damaged) {
            answer(size);
            // The distance from the start of the array is the index of the damaged answer.
            EXPECT_EQ(storedBy(query), 0) << "damage " << &size - damaged;
        }
        // An error goes where the errors of any request go, and the query still gets its reply.
        server().onGlx(sizeOpcode, [=](const WireRequest& request) {
            if (request.at(request.size() - 4) != pname) return valuesReply(40, 40);
            return Action::error(request, BadValue);
        });
        EXPECT_EQ(storedBy(query), 0) << "failed";
        // One error only: the size request fails, but the values that follow are answered as usual
        // and then not stored.
        EXPECT_THAT(errors.takeCodes(display), ElementsAre(BadValue));
        // A failed size must not stick, so a good answer makes the same query work again.
        answer(wellFormed);
        EXPECT_EQ(storedBy(query), 4) << "after an error";
    }
}

TEST_F(SingleRequestsTest, ValuesHaveTheWidthOfTheCallersType) {
    GLdouble doubles[] = {0, kUntouched};
    // A single double sits in the header behind the count. 0.1 has no exact float, so a detour
    // through a narrower type would show, and the 9 next to it must not be stored.
    server().onGlx(120, Action::reply(W().u32(0, 1).f64(0.1, 9)));
    glGetMapdv(GL_MAP1_VERTEX_3, GL_ORDER, doubles);
    EXPECT_THAT(doubles, ElementsAre(0.1, kUntouched));

    GLushort shorts[] = {0, 0, 0, 7};
    server().onGlx(117, valueOfPname({{GL_PIXEL_MAP_R_TO_R_SIZE, 3}}));
    // Three shorts take 6 bytes and the data is padded to 8. The 9 is in that padding and must not
    // replace the 7 behind the caller's three values.
    server().onGlx(127, Action::reply(W().u32(0, 3), W().u16(1, 2, 3, 9)));
    glGetPixelMapusv(GL_PIXEL_MAP_R_TO_R, shorts);
    EXPECT_THAT(shorts, ElementsAre(1, 2, 3, 7));

    GLboolean flags[] = {7, 7};
    // A single boolean is only the first byte of the header word; the three beside it are filler.
    server().onGlx(112, Action::reply(W().u32(0, 1).u8(1, 9, 9, 9)));
    glGetBooleanv(GL_DITHER, flags);
    EXPECT_THAT(flags, ElementsAre(1, 7));
}

TEST_F(SingleRequestsTest, AClipPlaneIsTakenOnlyWhole) {
    GLdouble equation[4] = {};
    // A plane is four doubles, or 32 bytes, and this reply has no count, so only the length can
    // give it away. Data of 24 or of 40 bytes leaves the equation as it was.
    for (const W& data : {W().f64(1, 2, 3), W().f64(1, 2, 3, 4, 5)}) {
        server().onGlx(113, Action::reply({}, data));
        glGetClipPlane(GL_CLIP_PLANE0, equation);
        EXPECT_THAT(equation, Each(0));
    }
}

TEST_F(SingleRequestsTest, ImagingQueriesAreVendorRequestsBeforeGlx13) {
    struct Case {
        std::function<void(void*)> query;
        int opcode;
        uint32_t vendorCode;
    };
    // Hides whether a query takes floats or integers, so that both fit one table. The float
    // queries can still go through storedBy(), because the reply's bits are stored unchanged and
    // read back as the integer 1.
    const auto asking = []<typename T>(void (*query)(GLenum, GLenum, T*)) {
        return [query](void* values) { query(8, 9, static_cast<T*>(values)); };
    };
    const Case cases[] = {
        {asking(glGetColorTableParameterfv), 148, 4099},
        {asking(glGetColorTableParameteriv), 149, 4100},
        {asking(glGetConvolutionParameterfv), 151, 2},
        {asking(glGetConvolutionParameteriv), 152, 3},
        {asking(glGetHistogramParameterfv), 155, 6},
        {asking(glGetHistogramParameteriv), 156, 7},
        {asking(glGetMinmaxParameterfv), 158, 9},
        {asking(glGetMinmaxParameteriv), 159, 10},
    };
    for (const Case& each : cases) {
        // One value in the header and no data is the shape of a one-value reply.
        server().onGlx(each.opcode, valuesReply(1, 0));
        EXPECT_EQ(storedBy(each.query), 1);
        EXPECT_THAT(takeRequests(), ElementsAre(single(each.opcode, W().u32(8, 9))));
    }
    // With GLX 1.2 the same queries have to travel as vendor requests with codes of their own,
    // while the arguments stay 8 and 9.
    restart({.glxMinorVersion = 2});
    for (const Case& each : cases) {
        server().onVendor(each.vendorCode, valuesReply(1, 0));
        EXPECT_EQ(storedBy(each.query), 1);
        EXPECT_THAT(takeRequests(),
                    ElementsAre(vendorPrivateWithReply(each.vendorCode, W().u32(8, 9))));
    }
}

TEST_F(SingleRequestsTest, APixelTransformParameterIsOneValueFromTheHeader) {
    server().onVendor(0x803, valuesReply(0, 0));
    // Claims three values and brings data too, but only the 1 in the header may be stored; a 9
    // from the data would spoil the count.
    server().onVendor(0x804, Action::reply(W().u32(0, 3, 1), W().u32(9, 9, 9)));
    GLfloat refused = kUntouched;
    glGetPixelTransformParameterfvEXT(8, 9, &refused);
    EXPECT_EQ(refused, kUntouched);
    EXPECT_EQ(storedBy([](GLint* v) { glGetPixelTransformParameterivEXT(8, 9, v); }), 1);
    EXPECT_THAT(takeRequests(), ElementsAre(vendorPrivateWithReply(0x803, W().u32(8, 9)),
                                            vendorPrivateWithReply(0x804, W().u32(8, 9))));
}

TEST_F(SingleRequestsTest, ResidenceFlagsStopAtTheCallersCount) {
    const GLuint names[] = {1, 2, 3, 4, 5};
    GLboolean flags[] = {7, 7, 7, 7, 7, 7};
    // Five flags are padded to eight bytes. The sixth element of the caller's array must keep its
    // 7, whatever the padding holds.
    server().onGlx(143, Action::reply(W().u32(GL_FALSE), W().u8(1, 0, 1, 0, 1, 9, 9, 9)));
    EXPECT_EQ(glAreTexturesResident(5, names, flags), GL_FALSE);
    EXPECT_THAT(flags, ElementsAre(1, 0, 1, 0, 1, 7));
    EXPECT_THAT(takeRequests(), ElementsAre(single(143, W().u32(5, 1, 2, 3, 4, 5))));

    // When all are resident, the flags that the server sends mean nothing, and none is stored.
    std::ranges::fill(flags, 7);
    server().onGlx(143, Action::reply(W().u32(GL_TRUE), W().u8(0, 0, 0, 0, 0, 9, 9, 9)));
    EXPECT_EQ(glAreTexturesResident(5, names, flags), GL_TRUE);
    EXPECT_THAT(flags, Each(7));
    EXPECT_THAT(takeRequests(), ElementsAre(single(143, W().u32(5, 1, 2, 3, 4, 5))));

    // A negative count is settled without asking the server, for the query and for the deletion.
    EXPECT_EQ(glAreTexturesResident(-1, names, flags), GL_FALSE);
    glDeleteTextures(-1, names);
    EXPECT_THAT(takeRequests(), IsEmpty());
}

TEST_F(SingleRequestsTest, ALongListIsResidentOnlyIfEveryBatchIs) {
    constexpr GLuint kAbsent = 70'000;
    // At four bytes a name this list is 600,000 bytes long, so it has to be split over several
    // requests.
    std::vector<GLuint> names(150'000);
    std::iota(names.begin(), names.end(), 0);
    server().onGlx(143, [](const WireRequest& request) {
        const uint32_t count = request.body().at(4);
        // The names equal their indices, so the difference is the absent name's place in this
        // batch. In a batch that starts beyond it, say at 80,000, the unsigned result wraps to a
        // huge number and fails the test against the count as well.
        const uint32_t position = kAbsent - request.body().at(8);
        // When all are resident, the flags mean nothing.
        if (position >= count) return Action::reply(W().u32(GL_TRUE), W().zeros(count));
        std::vector<uint8_t> flags(count, GL_TRUE);
        flags[position] = GL_FALSE;
        return Action::reply(W().u32(GL_FALSE), W(flags));
    });

    std::vector<GLboolean> flags(names.size());
    EXPECT_EQ(glAreTexturesResident(150'000, names.data(), flags.data()), GL_FALSE);
    // A batch that is wholly resident comes with zeros for flags, so the client must fill in
    // GL_TRUE for it once another batch has an absent name.
    EXPECT_EQ(std::ranges::count(flags, GL_TRUE), 149'999);
    EXPECT_EQ(flags[kAbsent], GL_FALSE);
}

TEST_F(SingleRequestsTest, ResultsOfAModeAreHeldToTheBufferThatWasGiven) {
    const auto leaveMode = [this](GLenum newMode, uint32_t count) {
        // The header holds the result of the mode, the count of values claimed and the mode the
        // server is now in. The data is five words whatever the count says.
        server().onGlx(107, Action::reply(W().u32(2, count, newMode), W().u32(1, 2, 3, 4, 5)));
        return glRenderMode(GL_RENDER);
    };
    // The buffer has to be given before the mode is entered. Its size of 3 is smaller than the
    // five words that come back later.
    const auto select = [this](GLint* buffer) {
        server().onGlx(106, Action::swallow());
        server().onGlx(107, Action::reply(W().u32(0, 0, GL_SELECT)));
        glSelectBuffer(3, reinterpret_cast<GLuint*>(buffer));
        glRenderMode(GL_SELECT);
    };
    EXPECT_EQ(3, storedBy([&](GLint* buffer) {
                  select(buffer);
                  // A reply that still names GL_SELECT means that the mode was not left, so
                  // nothing may be stored yet. The next call leaves it, returns the 2 of the
                  // header and stores three of the five values.
                  leaveMode(GL_SELECT, 5);
                  EXPECT_EQ(buffer[0], kUntouched) << "the server stayed in the mode";
                  EXPECT_EQ(leaveMode(GL_RENDER, 5), 2);
              }));
    EXPECT_EQ(0, storedBy([&](GLint* buffer) {
                  select(buffer);
                  // Claims six values where five are present, so neither the values nor the result
                  // of 2 is used.
                  EXPECT_EQ(leaveMode(GL_RENDER, 6), 0) << "shorter than it claims";
              }));
}

}  // namespace
}  // namespace qor::test
