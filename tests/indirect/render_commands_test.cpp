// The bytes of the render commands: one case for each layout, and for each vendor opcode.

#include <functional>
#include <numeric>
#include <vector>

#include "support/wire_fixture.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using W = WireBytes;

constexpr GLfloat kFloats[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Like the arrays around it, this counts up from 1, so a value read from the wrong offset or sent
// in the wrong order changes the expected bytes.
constexpr GLdouble kDoubles[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr GLint kInts[] = {1, 2, 3, 4};
constexpr GLshort kShorts[] = {1, 2, 3, 4};
constexpr GLubyte kBytes[] = {1, 2, 3, 4};
constexpr GLenum kUnknownPname = 0x7777;

// The expected command starts with its opcode, followed by the argument bytes without the command
// header. {176} alone stands for a command that has no arguments.
struct Case {
    std::function<void()> call;
    RenderCommand expected;
};

class RenderCommandsTest : public WireTest {
protected:
    void expectEach(const std::vector<Case>& cases) {
        for (const Case& each : cases) {
            soilBuffer();
            each.call();
            // ElementsAre with one element also fails when a call sends nothing, or sends a second
            // command besides the right one.
            EXPECT_THAT(takeCommands(), ElementsAre(each.expected));
        }
    }

    /// So that a pad byte which is not written shows. It also ends the primitive of a glBegin case.
    void soilBuffer() {
        glEnd();
        // Four integers of -1 are sixteen bytes of 0xFF, so a pad byte left over from here reads
        // 255 where the cases expect 0.
        glRecti(-1, -1, -1, -1);
        // Takes the rectangle out of the way, so that the next take holds only what the case
        // itself sends.
        takeCommands();
    }
};

// Arguments are padded to a multiple of four bytes: three shorts take 6 bytes and get 2 of
// padding, one index byte gets 3. glRectsv is given its corners in reverse order of memory, so 3,
// 4, 1, 2 shows that both pointers are followed.
TEST_F(RenderCommandsTest, ArgumentsGoAtTheirOwnWidthAndPaddingIsZero) {
    expectEach({
        {[] { glColor3f(1, 2, 3); }, {8, W().f32(1, 2, 3)}},
        {[] { glColor3fv(kFloats); }, {8, W().f32(1, 2, 3)}},
        {[] { glColor3b(1, 2, -3); }, {6, W().u8(1, 2, -3, 0)}},
        {[] { glNormal3sv(kShorts); }, {32, W().u16(1, 2, 3, 0)}},
        {[] { glIndexubv(kBytes); }, {194, W().u8(1, 0, 0, 0)}},
        {[] { glVertex2d(1, 2); }, {65, W().f64(1, 2)}},
        {[] { glRectsv(kShorts + 2, kShorts); }, {48, W().u16(3, 4, 1, 2)}},
        {[] { glLineStipple(3, 0xABCD); }, {94, W().u32(3).u16(0xABCD, 0)}},
        {[] { glHistogram(1, 2, 3, GL_TRUE); }, {4110, W().u32(1, 2, 3).u8(1, 0, 0, 0)}},
        {[] { glMultiTexCoord3s(9, 1, 2, 3); }, {209, W().u32(9).u16(1, 2, 3, 0)}},
        {[] { glMultiTexCoord2fv(9, kFloats); }, {203, W().u32(9).f32(1, 2)}},
        {[] { glPolygonOffsetEXT(1, 2); }, {192, W().f32(1, 2)}},
        {[] { glLoadIdentity(); }, {176}},
    });
}

// Doubles that are fixed arguments move ahead of the enums, whatever their place in the call.
// glMapGrid2d(8, 1, 2, 9, 3, 4) thus sends 1, 2, 3, 4 and then 8, 9. Arrays whose length hangs on
// a pname keep the enums in front, as the glTexGendv row of the pname test shows.
TEST_F(RenderCommandsTest, DoublesGoFirst) {
    expectEach({
        {[] { glClipPlane(9, kDoubles); }, {77, W().f64(1, 2, 3, 4).u32(9)}},
        {[] { glTexGend(8, 9, 1); }, {115, W().f64(1).u32(8, 9)}},
        {[] { glMapGrid1d(9, 1, 2); }, {147, W().f64(1, 2).u32(9)}},
        {[] { glMapGrid2d(8, 1, 2, 9, 3, 4); }, {149, W().f64(1, 2, 3, 4).u32(8, 9)}},
        {[] { glMultiTexCoord2d(9, 1, 2); }, {202, W().f64(1, 2).u32(9)}},
        {[] { glMultiTexCoord3dv(9, kDoubles); }, {206, W().f64(1, 2, 3).u32(9)}},
    });
}

// The transposed calls have no opcode of their own here: they go out as the ordinary load (177)
// and multiply (181) with the matrix turned. The first four values sent are 1, 5, 9, 13, which is
// each fourth value of the source. For glBegin, mode 10 goes out as 11.
TEST_F(RenderCommandsTest, BeginAndTransposedMatricesAreTranslated) {
    expectEach({
        {[] { glBegin(GL_TRIANGLES); }, {4, W().u32(GL_TRIANGLES)}},
        {[] { glBegin(GL_TRIANGLE_LIST_QOR); }, {4, W().u32(0x81D7)}},
        {[] { glBegin(10); }, {4, W().u32(11)}},
        {[] { glLoadTransposeMatrixf(kFloats); },
         {177, W().f32(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16)}},
        {[] { glMultTransposeMatrixd(kDoubles); },
         {181, W().f64(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16)}},
    });
}

// The count follows the pname and not the array, which is longer than needed in several rows:
// GL_COLOR_INDEXES sends three integers, GL_TEXTURE_LOD_BIAS one, 0x817A four. With glFogiv the
// fog coordinate source sends no value at all, only the pname.
TEST_F(RenderCommandsTest, ThePnameSaysHowManyValuesGo) {
    expectEach({
        {[] { glFogfv(GL_FOG_COLOR, kFloats); }, {81, W().u32(GL_FOG_COLOR).f32(1, 2, 3, 4)}},
        {[] { glFogiv(GL_FOG_COORDINATE_SOURCE, kInts); }, {83, W().u32(0x8450)}},
        {[] { glMaterialiv(9, GL_COLOR_INDEXES, kInts); }, {99, W().u32(9, 0x1603, 1, 2, 3)}},
        {[] { glTexGendv(9, GL_EYE_PLANE, kDoubles); }, {116, W().u32(9, 0x2502).f64(1, 2, 3, 4)}},
        {[] { glTexEnvfv(9, GL_TEXTURE_LOD_BIAS, kFloats); }, {112, W().u32(9, 0x8501).f32(1)}},
        {[] { glTexParameteriv(9, 0x817A, kInts); }, {108, W().u32(9, 0x817A, 1, 2, 3, 4)}},
        {[] { glConvolutionParameteriv(9, GL_CONVOLUTION_BORDER_MODE, kInts); },
         {4106, W().u32(9, GL_CONVOLUTION_BORDER_MODE, 1)}},
        {[] { glColorTableParameteriv(9, GL_COLOR_TABLE_BIAS, kInts); },
         {2055, W().u32(9, GL_COLOR_TABLE_BIAS, 1, 2, 3, 4)}},
        {[] { glClearParameterfvEXT(0x85D6, kFloats); }, {16406, W().u32(0x85D6).f32(1)}},
        {[] { glClearParameterivEXT(0x85D7, kInts); }, {16407, W().u32(0x85D7, 1, 2, 3, 4)}},
    });
}

// The count argument means different things in the last two rows: 2 sends four floats for
// glDetailTexFuncSGIS, which takes pairs, but two floats for glTexFilterFuncSGIS. Factors narrower
// than four bytes keep their width and are padded, so -1 as a byte is 0xFF followed by three
// zeros.
TEST_F(RenderCommandsTest, VendorCommands) {
    expectEach({
        {[] { glPixelTransformParameterfEXT(8, 9, 1); }, {16385, W().u32(8, 9).f32(1)}},
        {[] { glPixelTransformParameterivEXT(8, 9, kInts); }, {16386, W().u32(8, 9, 1)}},
        {[] { glFinishTextureQORX(); }, {16387}},
        {[] { glReplacementCodeuiQOR(1); }, {16388, W().u32(1)}},
        {[] { glReplacementCodeubvQOR(kBytes); }, {16389, W().u8(1, 0, 0, 0)}},
        {[] { glReplacementCodeusQOR(1); }, {16390, W().u16(1, 0)}},
        {[] { glGlobalAlphaFactorbQOR(-1); }, {16391, W().u8(-1, 0, 0, 0)}},
        {[] { glGlobalAlphaFactorsQOR(-1); }, {16392, W().u16(-1, 0)}},
        {[] { glGlobalAlphaFactoriQOR(-1); }, {16393, W().u32(-1)}},
        {[] { glGlobalAlphaFactorfQOR(1); }, {16394, W().f32(1)}},
        {[] { glGlobalAlphaFactordQOR(1); }, {16395, W().f64(1)}},
        {[] { glGlobalAlphaFactorubQOR(1); }, {16396, W().u8(1, 0, 0, 0)}},
        {[] { glGlobalAlphaFactorusQOR(1); }, {16397, W().u16(1, 0)}},
        {[] { glGlobalAlphaFactoruiQOR(1); }, {16398, W().u32(1)}},
        {[] { glClearColorModeEXT(1); }, {16405, W().u32(1)}},
        {[] { glClearParameterfEXT(9, 1); }, {16408, W().u32(9).f32(1)}},
        {[] { glClearParameteriEXT(9, 1); }, {16409, W().u32(9, 1)}},
        {[] { glSetTextureTargetiQOR(1, 2); }, {16411, W().u32(1, 2)}},
        {[] { glSetTextureTargetModeQOR(1); }, {16412, W().u32(1)}},
        {[] { glDetailTexFuncSGIS(9, 2, kFloats); }, {2051, W().u32(9, 2).f32(1, 2, 3, 4)}},
        {[] { glTexFilterFuncSGIS(8, 9, 2, kFloats); }, {2064, W().u32(8, 9, 2).f32(1, 2)}},
    });
}

TEST_F(RenderCommandsTest, PointParametersHaveTheOpcodesOfTheServerAtHand) {
    // The calls are the same for both servers and only the opcodes vary. The pname 0x8129 makes
    // the vector form send three values, while the scalar form sends one.
    const auto expectOpcodes = [this](int scalar, int vector) {
        expectEach({
            {[] { glPointParameterfARB(9, 1); }, {scalar, W().u32(9).f32(1)}},
            {[] { glPointParameterfvARB(0x8129, kFloats); },
             {vector, W().u32(0x8129).f32(1, 2, 3)}},
        });
    };
    expectOpcodes(220, 221);
    restart({.vendor = kOtherVendor});
    expectOpcodes(2065, 2066);
}

// The integer and float vector calls switch to the scalar opcodes 82 and 80 and carry the first
// array element, unlike opcode 83 with its bare pname in the pname test.
TEST_F(RenderCommandsTest, OtherServersGetTheFogSourceAsAScalar) {
    restart({.vendor = kOtherVendor});
    expectEach({
        {[] { glFogfv(GL_FOG_COORDINATE_SOURCE, kFloats); }, {80, W().u32(0x8450).f32(1)}},
        {[] { glFogiv(GL_FOG_COORDINATE_SOURCE, kInts); }, {82, W().u32(0x8450, 1)}},
    });
}

TEST_F(RenderCommandsTest, ACombinationGoesAsItsComponents) {
    const GLuint code = 7;
    glReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fQOR(code, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                            12);
    // The offsets cut one array into the same vertex as the scalar call above: texture coordinates
    // 1 and 2, color 3 to 6, normal 7 to 9, position 10 to 12.
    glReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fvQOR(&code, kFloats, kFloats + 2,
                                                             kFloats + 6, kFloats + 9);
    glColor4ubVertex2fQOR(1, 2, 3, 255, 4, 5);
    // Must be taken before the separate calls below, or both sets would end up in one list.
    const std::vector<RenderCommand> combined = takeCommands();

    for (int form = 0; form < 2; ++form) {
        glReplacementCodeuiQOR(code);
        glTexCoord2f(1, 2);
        glColor4f(3, 4, 5, 6);
        glNormal3f(7, 8, 9);
        glVertex3f(10, 11, 12);
    }
    glColor4ub(1, 2, 3, 255);
    glVertex2f(4, 5);
    // Five commands for each of the two long forms and two for the short one make 12. Without this
    // check, two empty lists would compare equal.
    EXPECT_THAT(combined, SizeIs(12));
    EXPECT_EQ(combined, takeCommands());
}

TEST_F(RenderCommandsTest, CommandsWaitUntilTheBufferIsFullAndNoneIsLost) {
    glVertex2i(0, 0);
    // A lone vertex must not reach the server by itself. takeRequests() then clears it away, so
    // that it is not counted below.
    EXPECT_THAT(takeLog(), IsEmpty());
    takeRequests();

    // The longest commands of both kinds, so that some straddle the flush limit and the end.
    const std::vector<GLfloat> weights(1020, 1);
    std::vector<RenderCommand> expected;
    // A matrix command takes 4 + 128 = 132 bytes and a filter command 4 + 12 + 4080 = 4096. With
    // 6000 of the first and 400 of the second, that is 2,430,400 bytes, or about 9.3 times 256
    // KiB, hence ten requests. Requests that were flushed much too early would raise that number.
    for (int i = 0; i < 6000; ++i) {
        glLoadMatrixd(kDoubles);
        expected.push_back({178, W().raw(kDoubles, sizeof kDoubles)});
        if (i < 4000 && i % 10 == 0) {
            glTexFilterFuncSGIS(i, 9, 1020, weights.data());
            expected.push_back({2064, W().u32(i, 9, 1020).raw(weights.data(), 4080)});
        }
    }
    const std::vector<WireRequest> requests = takeRequests();
    // Compared as a plain condition, because a mismatch would otherwise print megabytes of bytes.
    EXPECT_TRUE(renderCommandsOf(requests) == expected);
    EXPECT_THAT(requests, SizeIs(10)) << "each but the last should be nearly 256 KiB long";
}

TEST_F(RenderCommandsTest, ACommandBeyond4096BytesGoesAsASeriesBehindWhatWaits) {
    std::vector<GLfloat> weights(200'000);
    // Rising weights make a part that is lost, repeated or out of order visible. Floats hold whole
    // numbers of this size exactly.
    std::iota(weights.begin(), weights.end(), 0.0F);
    // 1020 weights give a command of exactly 4096 bytes, the longest that still goes the ordinary
    // way; one more gives 4100 and needs the series. The last count has 800,000 bytes of weights,
    // far more than one 256 KiB request holds.
    for (const auto& [count, large] : {std::pair{1020, false}, {1021, true}, {200'000, true}}) {
        glPushMatrix();
        glTexFilterFuncSGIS(8, 9, count, weights.data());
        glPopMatrix();
        const W arguments = W().u32(8, 9, count).raw(weights.data(), count * sizeof(GLfloat));
        // The matrix commands on both sides pin the order: the push that is still waiting has to
        // go out before the series, and the pop after it.
        const std::vector<RenderCommand> expected = {{184}, {2064, arguments, large}, {183}};
        EXPECT_TRUE(takeCommands() == expected) << count;
    }
}

// The first row asks for 2^29 pairs of floats, which is 2^32 bytes and would wrap to 0 in 32 bits.
// A row with both an unknown pname and a null pointer expects GL_INVALID_ENUM, so the pname is
// judged first. A null array with a count of 1 is an error as well.
TEST_F(RenderCommandsTest, WhatCannotBeSentRecordsAnErrorInstead) {
    const std::pair<std::function<void()>, GLenum> cases[] = {
        {[] { glDetailTexFuncSGIS(9, 1 << 29, kFloats); }, GL_OUT_OF_MEMORY},
        {[] { glDetailTexFuncSGIS(9, 1, nullptr); }, GL_INVALID_VALUE},
        {[] { glTexFilterFuncSGIS(8, 9, -1, kFloats); }, GL_INVALID_VALUE},
        {[] { glSharpenTexFuncSGIS(9, -3, kFloats); }, GL_INVALID_VALUE},
        {[] { glFogfv(kUnknownPname, kFloats); }, GL_INVALID_ENUM},
        {[] { glFogiv(kUnknownPname, nullptr); }, GL_INVALID_ENUM},
        {[] { glClearParameterivEXT(0x85D9, kInts); }, GL_INVALID_ENUM},
        {[] { glColorTableParameterfv(9, GL_COLOR_TABLE_WIDTH, kFloats); }, GL_INVALID_ENUM},
        {[] { glConvolutionParameteriv(9, GL_MAX_CONVOLUTION_HEIGHT, kInts); }, GL_INVALID_ENUM},
        {[] { glGetMapiv(GL_MAP1_VERTEX_3, kUnknownPname, nullptr); }, GL_INVALID_ENUM},
        {[] { glGetPixelMapfv(kUnknownPname, nullptr); }, GL_INVALID_ENUM},
        {[] { glGenTextures(-1, nullptr); }, GL_INVALID_VALUE},
        {[] { glDeleteTextures(-1, nullptr); }, GL_INVALID_VALUE},
        {[] { glDeleteTextures(1, nullptr); }, GL_INVALID_VALUE},
        {[] { glDrawCompressedGeomQORX(47, kDoubles); }, GL_INVALID_VALUE},
        {[] { glDrawCompressedGeomQORX(48, nullptr); }, GL_INVALID_VALUE},
    };
    // Both vendors run the whole table, since the fog test shows that what a pname sends can
    // depend on the vendor.
    for (const char* vendor : {kQorVendor, kOtherVendor}) {
        restart({.vendor = vendor});
        // Should the map queries go out, they get an answer here: the headless server leaves one of
        // an unknown query unanswered.
        for (const int getMap : {122, 125}) server().onGlx(getMap, Action::reply(W().u32(0, 0)));
        for (int row = 0; const auto& [call, error] : cases) {
            SCOPED_TRACE(testing::Message() << vendor << ", row " << row++);
            call();
            EXPECT_EQ(glGetError(), error);
            // Taken after glGetError(), so the error itself must also be known without asking the
            // server.
            EXPECT_THAT(takeRequests(), IsEmpty());
        }
    }
}

}  // namespace
}  // namespace qor::test
