// Errors, strings and state that the client answers for, alone or with the server.

#include <utility>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsNull;
using testing::StrEq;
using W = WireBytes;

constexpr char kWithGeometry[] = "GL_EXT_abgr GL_QORX_geometry_compression";
// Merely starts with the extension's name, so a search for a substring would wrongly find it.
constexpr char kWithoutGeometry[] = "GL_QORX_geometry_compression2";

const char* stringOf(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

GLint integerOf(GLenum pname) {
    // Stays -7 where the query stores nothing, which tells a refusal from an answer of 0.
    GLint value = -7;
    glGetIntegerv(pname, &value);
    return value;
}

using ClientAnswersTest = WireTest;

TEST_F(ClientAnswersTest, TheFirstClientErrorHidesTheServersUntilTheNextCall) {
    // The server holds its own error throughout. The underflow is recorded first, so the bad enum
    // of glGetString doesn't replace it, and glGetError returns it without a request. Only the
    // next call asks the server.
    server().onGlx(115, Action::reply(W().u32(GL_INVALID_OPERATION)));
    glPopClientAttrib();
    glGetString(GL_DITHER);
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
    EXPECT_THAT(takeRequests(), IsEmpty());
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
}

TEST_F(ClientAnswersTest, TheClientsValueReplacesTheServersUnlessTheServerRefuses) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    server().onGlx(117, Action::reply(W().u32(0, 2), W().u32(5, 5)));
    EXPECT_EQ(integerOf(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_EQ(integerOf(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH), 32);
    // A reply without values is a refusal, and then the client keeps back even the 8 that it
    // knows.
    server().onGlx(117, Action::reply());
    EXPECT_EQ(integerOf(GL_UNPACK_ALIGNMENT), -7);
}

TEST_F(ClientAnswersTest, BufferBindingsAreTheClientsOnlyAsIntegers) {
    // glColorPointer runs while the server answers 5, and the reply becomes 9 only afterwards, so
    // reading 5 shows that the binding was fetched when the pointer was set.
    server().onGlx(117, Action::reply(W().u32(0, 1, 5)));
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    server().onGlx(117, Action::reply(W().u32(0, 1, 9)));
    server().onGlx(116, Action::reply(W().u32(0, 1).f32(9)));
    EXPECT_EQ(integerOf(GL_COLOR_ARRAY_BUFFER_BINDING), 5);
    EXPECT_EQ(integerOf(0x81DF), 0);
    GLfloat asFloat = 0;
    glGetFloatv(GL_COLOR_ARRAY_BUFFER_BINDING, &asFloat);
    EXPECT_EQ(asFloat, 9);
}

TEST_F(ClientAnswersTest, AStringIsTerminatedAndFetchedOnce) {
    // Claims 9 bytes but carries 8. The failure isn't remembered: the same query sends a request
    // again further down, and only its success is kept.
    server().onGlx(glx::kGetString, Action::reply(W().u32(0, 9), W().text("abcdefgh")));
    EXPECT_THAT(stringOf(GL_VENDOR), IsNull()) << "shorter than it claims";
    takeRequests();

    server().onGlx(glx::kGetString, Action::reply(W().u32(0, 3), W().text("abcdefgh")));
    const char* vendor = stringOf(GL_VENDOR);
    EXPECT_THAT(vendor, StrEq("abc"));
    EXPECT_EQ(stringOf(GL_VENDOR), vendor);
    EXPECT_THAT(takeRequests(), ElementsAre(single(glx::kGetString, W().u32(GL_VENDOR))));
}

TEST_F(ClientAnswersTest, OtherServersOfferNoLaterVersionThanThisLibraryServes) {
    // A leading version above 1.3 is replaced up to the first space, so "2.1.2 Vendor 310.4" keeps
    // only its text. The parts compare as numbers: the 10 of "1.10" exceeds 3.
    const struct {
        const char* vendor;
        const char* servers;
        const char* offered;
    } cases[] = {
        {kOtherVendor, "1.4 (4.5 Mesa 22)", "1.3 (4.5 Mesa 22)"},
        {kOtherVendor, "2.1.2 Vendor 310.4", "1.3 Vendor 310.4"},
        {kOtherVendor, "1.10", "1.3"},
        {kOtherVendor, "1.3.1 Old", "1.3.1 Old"},
        {kOtherVendor, "1.2", "1.2"},
        {kOtherVendor, "version two", "version two"},
        {kQorVendor, "1.4 (4.5 Mesa 22)", "1.4 (4.5 Mesa 22)"},
    };
    for (const auto& [vendor, servers, offered] : cases) {
        restart({.vendor = vendor});
        server().onGlx(glx::kGetString, Action::replyString(servers));
        EXPECT_THAT(stringOf(GL_VERSION), StrEq(offered)) << vendor << ", " << servers;
    }
}

TEST_F(ClientAnswersTest, OtherServersOfferOnlyTheExtensionsThatThisLibraryServes) {
    // The double space must not yield an empty name. Each kept name is followed by a space, hence
    // the one that ends the expected string.
    const std::string servers =
        "GL_ARB_vertex_program GL_EXT_bgra  GL_QOR_triangle_list GL_ARB_multitexture "
        "GL_EXT_fog_coord GL_EXT_pixel_transform GL_ARB_unknown GL_ARB_texture_border_clamp";
    for (const auto& [vendor, offered] :
         {std::pair{kOtherVendor, "GL_EXT_bgra GL_ARB_multitexture GL_ARB_texture_border_clamp "},
          {kQorVendor, servers.c_str()}}) {
        restart({.vendor = vendor, .glExtensions = servers});
        EXPECT_THAT(stringOf(GL_EXTENSIONS), StrEq(offered)) << vendor;
    }
}

TEST_F(ClientAnswersTest, TheGeometryVersionIsTheLowerOfTheClientsAndTheServers) {
    for (const auto& [servers, expected] :
         {std::pair{"1.1.0", "1.0.2"}, {"1.0.1", "1.0.2"}, {"0.9.7", "0.9.7"}}) {
        restart({.glExtensions = kWithGeometry});
        // Fetched before the next script is set, which would answer a request for the extensions
        // with the version as well.
        glGetString(GL_EXTENSIONS);
        server().onGlx(glx::kGetString, Action::replyString(servers));
        EXPECT_THAT(stringOf(0x81D1), StrEq(expected));
        EXPECT_THAT(stringOf(0x81D0), StrEq(servers));
    }

    restart({.glExtensions = kWithoutGeometry});
    EXPECT_THAT(stringOf(0x81D1), StrEq("1.0.2"));
    EXPECT_THAT(stringOf(0x81D0), IsNull());
    EXPECT_THAT(takeRequests(), ElementsAre(single(glx::kGetString, W().u32(GL_EXTENSIONS))));
}

TEST_F(ClientAnswersTest, GeometryQueriesNeedOnlyTheExtensionString) {
    // The -7 of 0x8610 is what integerOf starts with: the query stores nothing, yet raises no
    // error.
    const std::pair<GLenum, GLint> answers[] = {
        {0x8600, 1}, {0x8601, 0x860A}, {0x8602, 1}, {0x8604, 1},  {0x8605, 16}, {0x8606, 0},
        {0x860C, 0}, {0x860E, 512},    {0x860F, 0}, {0x8610, -7}, {0x8613, 0},
    };
    for (const auto& [pname, value] : answers) EXPECT_EQ(integerOf(pname), value) << pname;
    EXPECT_EQ(glIsEnabled(0x8606), GL_FALSE);
    EXPECT_THAT(takeRequests(), ElementsAre(single(glx::kGetString, W().u32(GL_EXTENSIONS))));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);

    for (const GLenum pname : {0x8607, 0x860B}) {
        EXPECT_EQ(integerOf(pname), -7);
        EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
    }
    // 0x8600 can be queried as an integer but isn't a capability, so glIsEnabled refuses it where
    // it accepted 0x8606.
    EXPECT_EQ(glIsEnabled(0x8600), GL_FALSE);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(ClientAnswersTest, CompressedGeometryGoesOnlyToAServerThatListsIt) {
    // Six bytes filled up to 48, and 5 more, make 53. That is the size sent, while the block
    // itself is padded to 56, since render commands are multiples of four bytes long.
    const W block = W().u8(1, 0, 2, 4, 5, 6).resize(48).text("abcde");
    restart({.glExtensions = kWithGeometry});
    glDrawCompressedGeomQORX(53, block.data());
    EXPECT_THAT(takeCommands(), ElementsAre(RenderCommand{16384, W().u32(53).append(block).pad()}));

    restart({.glExtensions = kWithoutGeometry});
    glDrawCompressedGeomQORX(53, block.data());
    EXPECT_THAT(takeCommands(), IsEmpty());
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace
}  // namespace qor::test
