// Mistakes of the application end in a GL error: never in an X error, and never in a crash.

#include <climits>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::IsEmpty;

// A faulty call and the error that it must raise. The call is a plain function pointer, so the
// lambdas cannot capture anything and take their data from the arrays below or from constants.
struct Mistake {
    GLenum error;
    void (*call)();
};

GLubyte bytes[256];
GLfloat floats[64];

class RefusedCallsTest : public WireTest {
protected:
    // Runs the calls one by one. The requests are taken after glGetError, so neither the call nor
    // the reading of its error may have sent anything: the client itself must have found the
    // mistake. Taking both each time keeps one mistake from affecting the next.
    void expectRefusedByTheClient(std::initializer_list<Mistake> mistakes) {
        for (const Mistake& mistake : mistakes) {
            SCOPED_TRACE(testing::Message() << "mistake " << &mistake - mistakes.begin());
            mistake.call();
            EXPECT_EQ(glGetError(), mistake.error);
            EXPECT_THAT(takeRequests(), IsEmpty());
        }
    }
    /// Calls whose data no server can size, or which some server would fail with an X error.
    void expectNothingSizelessIsSent() {
        // Several of these have a format, type or target from which no length follows, such as a
        // 1D map with a 2D target. A negative width or count is refused as a value, even where the
        // other arguments are sound.
        expectRefusedByTheClient({
            {GL_INVALID_VALUE, [] { glCallLists(-1, GL_BYTE, bytes); }},
            {GL_INVALID_ENUM, [] { glCallLists(1, GL_DOUBLE, bytes); }},
            {GL_INVALID_ENUM, [] { glMap1f(GL_MAP2_COLOR_4, 0, 1, 4, 2, floats); }},
            {GL_INVALID_ENUM, [] { glMap2f(GL_MAP1_VERTEX_4, 0, 1, 8, 2, 0, 1, 4, 2, floats); }},
            {GL_INVALID_VALUE, [] { glBitmap(8, -1, 0, 0, 0, 0, bytes); }},
            {GL_INVALID_VALUE, [] { glBitmap(-1, 2, 0, 0, 0, 0, bytes); }},
            {GL_INVALID_VALUE,
             [] { glTexImage3D(GL_TEXTURE_3D, 0, 1, 1, 1, -1, 0, GL_RED, GL_INT, bytes); }},
            {GL_INVALID_ENUM, [] { glDrawPixels(1, 1, GL_RGB, GL_DOUBLE, bytes); }},
            {GL_INVALID_ENUM, [] { glDrawPixels(1, 1, GL_RGB, GL_BITMAP, bytes); }},
            {GL_INVALID_ENUM, [] { glDrawPixels(1, 1, GL_FOG, GL_UNSIGNED_BYTE_3_3_2, bytes); }},
            {GL_INVALID_VALUE, [] { glDrawPixels(-1, 4, GL_RGB, GL_BYTE, bytes); }},
            {GL_INVALID_VALUE,
             [] { glSeparableFilter2D(1, 1, 1, -1, GL_RED, GL_BYTE, bytes, bytes); }},
            {GL_INVALID_VALUE,
             [] { glCompressedTexImage1D(GL_TEXTURE_1D, 0, 1, 4, 0, -8, bytes); }},
            {GL_INVALID_VALUE,
             [] { glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, -4, 4, 0, GL_RGB, GL_BYTE, bytes); }},
            {GL_INVALID_VALUE, [] { glReadPixels(0, 0, -1, 1, GL_RGB, GL_BYTE, bytes); }},
            {GL_INVALID_ENUM, [] { glGetTexImage(GL_TEXTURE_2D, 0, GL_FOG, GL_BYTE, bytes); }},
            {GL_INVALID_ENUM, [] { glGetColorTable(GL_COLOR_TABLE, GL_RGB, GL_FOG, bytes); }},
            // Their rows of bits overflow when rounded to bytes in an int.
            {GL_OUT_OF_MEMORY, [] { glBitmap(INT_MAX, 2, 0, 0, 0, 0, bytes); }},
            {GL_OUT_OF_MEMORY,
             [] {
                 // The missing pixels do not exempt the call from the size check, because an image
                 // of zeros would have to be sent in their place.
                 glTexImage2D(GL_TEXTURE_2D, 0, 1, INT_MAX, 2, 0, GL_COLOR_INDEX, GL_BITMAP,
                              nullptr);
             }},
        });
    }
};

// GL_MAP1_VERTEX_3 and GL_MAP2_NORMAL have 3 floats per point, so a stride of 2 is too short, and
// an order must be at least 1. These calls are tried with the default server only.
TEST_F(RefusedCallsTest, BadListsAndMapsReachNoServer) {
    expectRefusedByTheClient({
        {GL_INVALID_ENUM, [] { glMap1f(GL_TEXTURE_2D, 0, 1, 3, 2, floats); }},
        {GL_INVALID_VALUE, [] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 2, 2, floats); }},
        {GL_INVALID_VALUE, [] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 0, floats); }},
        {GL_INVALID_VALUE, [] { glMap2f(GL_MAP2_NORMAL, 0, 1, 2, 2, 0, 1, 3, 2, floats); }},
        {GL_INVALID_VALUE, [] { glMap2f(GL_MAP2_NORMAL, 0, 1, 6, -1, 0, 1, 3, 2, floats); }},
        {GL_INVALID_VALUE, [] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, -1, floats); }},
        {GL_INVALID_VALUE, [] { glPrioritizeTextures(-1, nullptr, nullptr); }},
    });
}

// A null pointer is GL_INVALID_VALUE where data would be needed. For glDrawPixels, a format and
// type that do not go together are reported first, with the error for that mistake. GL_ABGR_EXT
// with a type of four components and kQorFormat with one of three do match, so only the null
// remains to be reported.
TEST_F(RefusedCallsTest, NullIsNotRead) {
    constexpr GLenum kQorFormat = 0x81DD;
    expectRefusedByTheClient({
        {GL_INVALID_VALUE, [] { glDrawPixels(3, 2, GL_RGB, GL_BYTE, nullptr); }},
        // Without pixels a Qor server can't judge the type, so the client does.
        {GL_INVALID_OPERATION,
         [] { glDrawPixels(3, 2, GL_RGBA, GL_UNSIGNED_BYTE_3_3_2, nullptr); }},
        {GL_INVALID_OPERATION,
         [] { glDrawPixels(3, 2, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT_8_8_8_8, nullptr); }},
        {GL_INVALID_ENUM, [] { glDrawPixels(8, 1, GL_RGB, GL_BITMAP, nullptr); }},
        {GL_INVALID_VALUE,
         [] { glDrawPixels(3, 2, GL_ABGR_EXT, GL_UNSIGNED_SHORT_4_4_4_4, nullptr); }},
        {GL_INVALID_VALUE,
         [] { glDrawPixels(3, 2, kQorFormat, GL_UNSIGNED_SHORT_5_6_5, nullptr); }},
        {GL_INVALID_VALUE, [] { glPolygonStipple(nullptr); }},
        {GL_INVALID_VALUE, [] { glMap1f(GL_MAP1_VERTEX_3, 0, 1, 4, 2, nullptr); }},
        {GL_INVALID_VALUE, [] { glPrioritizeTextures(1, nullptr, floats); }},
        {GL_INVALID_VALUE, [] { glCallLists(1, GL_BYTE, nullptr); }},
        {GL_INVALID_VALUE, [] { glBitmap(8, 8, 0, 0, 0, 0, nullptr); }},
        {GL_INVALID_VALUE, [] { glPixelMapusv(GL_PIXEL_MAP_R_TO_R, 2, nullptr); }},
        {GL_INVALID_VALUE, [] { glDetailTexFuncSGIS(GL_TEXTURE_2D, 2, nullptr); }},
        {GL_INVALID_VALUE, [] { glDrawCompressedGeomQORX(60, nullptr); }},
        {GL_INVALID_VALUE, [] { glDrawCompressedGeomQORX(47, bytes); }},  // short of its header
    });
}

TEST_F(RefusedCallsTest, SizesThatWouldWrapRunOutOfMemory) {
    // 2^16 * 2^16 is 2^32, which wraps to 0 in 32 bits and would look like an empty image. The
    // other sizes reach such limits too: 2^30 list names of 4 bytes are 2^32 bytes, and the 3D
    // image has 2^30 * 2^30 * 4 * 4 = 2^64. Being constexpr, the value can be used in lambdas
    // without a capture.
    constexpr GLsizei k64K = 1 << 16;
    expectRefusedByTheClient({
        {GL_OUT_OF_MEMORY, [] { glDrawPixels(k64K, k64K, GL_RED, GL_BYTE, bytes); }},
        {GL_OUT_OF_MEMORY,
         [] { glTexImage2D(GL_TEXTURE_2D, 0, 1, k64K, k64K, 0, GL_RED, GL_INT, nullptr); }},
        {GL_OUT_OF_MEMORY,
         [] { glTexImage3D(GL_TEXTURE_3D, 0, 1, 1 << 30, 1 << 30, 4, 0, GL_RED, GL_INT, bytes); }},
        {GL_OUT_OF_MEMORY, [] { glReadPixels(0, 0, k64K, k64K, GL_RED, GL_BYTE, bytes); }},
        {GL_OUT_OF_MEMORY, [] { glMap2f(GL_MAP2_INDEX, 0, 1, 1, k64K, 0, 1, 1, k64K, floats); }},
        {GL_OUT_OF_MEMORY, [] { glPixelMapfv(GL_PIXEL_MAP_R_TO_R, 1 << 30, floats); }},
        {GL_OUT_OF_MEMORY, [] { glCallLists(1 << 30, GL_INT, bytes); }},
    });
}

/// A Qor server would take these, but the client cannot reach their pixels: with these modes, each
/// image begins past the end of the address space.
TEST_F(RefusedCallsTest, ImagesBeyondTheAddressSpaceReachNoServer) {
    // The unpack modes move the images that are sent, and the pack modes move the one that
    // glReadPixels would store.
    for (const GLenum mode : {GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_IMAGE_HEIGHT,
                              GL_UNPACK_SKIP_IMAGES, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS}) {
        glPixelStorei(mode, INT_MAX);
    }
    expectRefusedByTheClient({
        {GL_OUT_OF_MEMORY, [] { glDrawPixels(3, 2, GL_RGB, GL_FLOAT, bytes); }},
        {GL_OUT_OF_MEMORY,
         [] { glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, 2, 2, 2, GL_RGB, GL_BYTE, bytes); }},
        {GL_OUT_OF_MEMORY,
         [] { glSeparableFilter2D(1, 1, 1, 1, GL_RED, GL_FLOAT, bytes, bytes + 128); }},
        {GL_OUT_OF_MEMORY, [] { glWriteSamplesQOR(3, 2, GL_RGB, GL_FLOAT, bytes); }},
        {GL_OUT_OF_MEMORY, [] { glReadPixels(0, 0, 3, 2, GL_RGB, GL_FLOAT, bytes); }},
    });
    // An image without pixels is nowhere, and a proxy reads none.
    glDrawPixels(0, 2, GL_RGB, GL_FLOAT, bytes);
    // These two must pass under the very modes that made the calls above fail, so the reach of an
    // image may be checked only if its pixels would be read.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_FLOAT, bytes);
    EXPECT_EQ(takeCommands().size(), 2U);
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

// Runs the same list against both vendors, since neither may be sent a command whose length cannot
// be worked out.
TEST_F(RefusedCallsTest, NoServerGetsWhatCannotBeSized) {
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        SCOPED_TRACE(vendor);
        restart({.vendor = vendor});
        expectNothingSizelessIsSent();
    }
}

// For another vendor the format is an unknown enum and is refused by the client, whereas
// glDrawPixels with such a format is sent to the default server.
TEST_F(RefusedCallsTest, OnlyAQorServerGetsItsOwnFormats) {
    constexpr GLenum kQorFormat = 0x81DB;
    restart({.vendor = kOtherVendor});
    expectRefusedByTheClient({
        {GL_INVALID_ENUM, [] { glDrawPixels(1, 1, kQorFormat, GL_BYTE, bytes); }},
    });
}

/// A Qor server that hands the commands on to another, as the stand-in does, takes them as that
/// one does: as GL errors, or not at all.
TEST_F(RefusedCallsTest, AQorServerInFrontOfAnotherRaisesNoXError) {
    server().clearScripts();
    expectNothingSizelessIsSent();
    EXPECT_THAT(errors.takeCodes(display), IsEmpty());
}

TEST_F(RefusedCallsTest, TheRealServerAnswersAWrongTargetWithAGlError) {
    restart({.vendor = kOtherVendor});
    server().clearScripts();
    // The proxy targets are real names, but not for the calls below. They are included since a
    // client that treats proxies specially could build a different command for them.
    for (const GLenum target : {GL_FOG, GL_PROXY_TEXTURE_1D, GL_PROXY_TEXTURE_RECTANGLE_NV,
                                GL_PROXY_HISTOGRAM, GL_PROXY_TEXTURE_COLOR_TABLE_SGI}) {
        SCOPED_TRACE(target);
        glTexImage3D(target, 0, GL_RGB, 2, 2, 2, 0, GL_RGB, GL_BYTE, bytes);
        glTexSubImage2D(target, 0, 0, 0, 2, 2, GL_RGB, GL_BYTE, bytes);
        glCompressedTexImage1D(target, 0, GL_RGB, 4, 0, 8, bytes);
        glCompressedTexSubImage1D(target, 0, 0, 4, GL_RGB, 8, bytes);
        glColorTable(target, GL_RGB, 2, GL_RGB, GL_BYTE, bytes);
        glColorSubTable(target, 0, 2, GL_RGB, GL_BYTE, bytes);
        glConvolutionFilter1D(target, GL_RGB, 2, GL_RGB, GL_BYTE, bytes);
        glConvolutionFilter2D(target, GL_RGB, 2, 2, GL_RGB, GL_BYTE, bytes);
        // One reading covers the eight calls, because GL keeps the first error until it is read.
        // It comes before the check for X errors, which therefore looks at what has arrived by
        // then.
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_ENUM});
        EXPECT_THAT(errors.takeCodes(display), IsEmpty());
    }
}

// Either the imaging subset or the convolution extension is enough. Without them the client sends
// nothing and raises GL_INVALID_OPERATION itself.
TEST_F(RefusedCallsTest, OtherServersGetSeparableFiltersOnlyIfTheyHaveConvolution) {
    for (const auto& [extensions, sent] : {std::pair{"GL_EXT_abgr", false},
                                           {"GL_ARB_imaging", true},
                                           {"GL_EXT_convolution", true}}) {
        // The extensions are part of what the server reports, so each case needs a server of its
        // own.
        restart({.vendor = kOtherVendor, .glExtensions = extensions});
        glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGB, 3, 2, GL_RGB, GL_BYTE, bytes, bytes);
        EXPECT_EQ(takeCommands().size(), sent ? 1U : 0U) << extensions;
        EXPECT_EQ(glGetError(), sent ? GLenum{GL_NO_ERROR} : GL_INVALID_OPERATION) << extensions;
    }
}

}  // namespace
}  // namespace qor::test
