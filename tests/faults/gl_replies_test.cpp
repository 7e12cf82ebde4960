// Damaged replies to the GL commands of an indirect context.

#include "faults/reply_campaign.h"

#include <cstring>

#include "context/current_context.h"
#include "indirect/arrays/buffer_objects.h"
#include "indirect/queries/queries.h"

namespace qor::test {
namespace {

using W = WireBytes;

// The bytes run from 1 to 100 and start over, so none of them is 0.
WireBytes someBytes(size_t count) {
    W bytes;
    for (size_t i = 0; i < count; ++i) bytes.u8(1 + i % 100);
    return bytes;
}

Action dataReply(size_t size) { return Action::reply({}, someBytes(size)); }

// The size of the data and the dimensions are independent, so a test can claim a larger image than
// the caller has room for.
Action imageReply(size_t size, int width, int height = 1, int depth = 1) {
    return Action::reply(W().u32(0, 0, width, height, depth), someBytes(size));
}

/// A query that is answered with `count` values. A lone value travels in the reply's header.
template <typename T>
Exchange values(RequestKind request, size_t count, size_t capacity, Operation operation) {
    // The count is the second field. A lone value is appended as the third, while several follow
    // the packet as data.
    const W fields = W().u32(0, count);
    const W data = someBytes(count * sizeof(T));
    // `count` is what the reply brings and `capacity` what the caller has room for. They differ
    // where the library must go by its own knowledge: 20 GLint values with a capacity of 2 are 80
    // bytes of data for 8 bytes of memory.
    return {request,
            count == 1 ? Action::reply(W(fields).append(data)) : Action::reply(fields, data),
            capacity * sizeof(T), std::move(operation)};
}

/// The same where the caller has room for just as many.
template <typename T>
Exchange values(RequestKind request, size_t count, Operation operation) {
    return values<T>(request, count, count, std::move(operation));
}

// The answer is the command's return value, here 1, so the caller needs no memory.
Exchange result(RequestKind request, Operation operation) {
    return {request, Action::reply(W().u32(1)), 0, std::move(operation)};
}

/// `operation` with rows of 8 pixels in the caller's memory, which takes the image through a copy.
Operation withLongRows(const Operation& operation) {
    // The lambda holds its own copy of `operation`, as the reference may be gone by the time it
    // runs. It sets the row length back to 0, or the exchanges after it would be packed with long
    // rows too.
    return [=](Memory memory) {
        glPixelStorei(GL_PACK_ROW_LENGTH, 8);
        operation(memory);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        return 0;
    };
}

class GlReplies : public ReplyCampaign {
protected:
    // Without direct access the context is indirect, so that the commands become requests whose
    // replies can be replaced.
    void SetUp() override { stageWithContext({.directAccess = false}); }

    // Looked up on each call, since a test may stage another context after SetUp().
    static OglContext* gc() { return __glXGetCurrentMasterContext().renderContext; }

    /// Before GLX 1.3 they are vendor requests.
    void runImagingQueries(bool asSingles);
};

TEST_F(GlReplies, StateQueries) {
    constexpr size_t kMatrix = 16;
    // Single values and arrays are both here for each of the four types, except that GLfloat has
    // arrays only, because the two kinds arrive by different routes. The query of 0x7777 gets one
    // value but room for 16. glFinish returns nothing, so its lambda supplies the result.
    run({
        values<GLboolean>(opcode(112), 4, into(glGetBooleanv, GL_COLOR_WRITEMASK)),
        values<GLboolean>(opcode(112), 1, into(glGetBooleanv, GL_MAX_TEXTURE_SIZE)),
        values<GLdouble>(opcode(114), 1, into(glGetDoublev, GL_LINE_WIDTH)),
        values<GLdouble>(opcode(114), 2, into(glGetDoublev, GL_DEPTH_RANGE)),
        values<GLfloat>(opcode(116), 4, into(glGetFloatv, GL_CURRENT_COLOR)),
        values<GLint>(opcode(117), 1, kMatrix, into(glGetIntegerv, 0x7777)),
        values<GLdouble>(opcode(114), kMatrix, into(glGetDoublev, GL_TRANSPOSE_COLOR_MATRIX)),
        values<GLfloat>(opcode(116), kMatrix, into(glGetFloatv, GL_MODELVIEW_MATRIX)),
        values<GLint>(opcode(117), 1, into(glGetIntegerv, GL_PACK_ALIGNMENT)),
        // The list has 2 entries, whatever its reply claims.
        values<GLint>(opcode(117), 20, 2, into(glGetIntegerv, GL_COMPRESSED_TEXTURE_FORMATS)),
        result(opcode(115), resultOf(glGetError)),
        result(opcode(140), resultOf(glIsEnabled, GL_FOG)),
        {opcode(113), dataReply(32), 32, into(glGetClipPlane, GL_CLIP_PLANE0)},
        {opcode(108), Action::reply(), 0, [](Memory) { return glFinish(), true; }},
    });
}

// The counts are those GL defines for each parameter: 3 for a direction, 4 for a colour or a
// plane, 1 for a plain setting. The caller has room for exactly that, so a value too many would
// land outside its memory.
TEST_F(GlReplies, ParameterQueries) {
    constexpr GLenum k2D = GL_TEXTURE_2D;
    run({
        values<GLfloat>(opcode(118), 3, into(glGetLightfv, GL_LIGHT0, GL_SPOT_DIRECTION)),
        values<GLint>(opcode(119), 1, into(glGetLightiv, GL_LIGHT0, GL_SPOT_CUTOFF)),
        values<GLfloat>(opcode(123), 4, into(glGetMaterialfv, GL_FRONT, GL_EMISSION)),
        values<GLint>(opcode(124), 3, into(glGetMaterialiv, GL_FRONT, GL_COLOR_INDEXES)),
        values<GLfloat>(opcode(130), 4, into(glGetTexEnvfv, GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR)),
        values<GLint>(opcode(131), 1, into(glGetTexEnviv, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE)),
        values<GLdouble>(opcode(132), 4, into(glGetTexGendv, GL_S, GL_EYE_PLANE)),
        values<GLfloat>(opcode(133), 4, into(glGetTexGenfv, GL_S, GL_OBJECT_PLANE)),
        values<GLint>(opcode(134), 1, into(glGetTexGeniv, GL_S, GL_TEXTURE_GEN_MODE)),
        values<GLfloat>(opcode(136), 4, into(glGetTexParameterfv, k2D, GL_TEXTURE_BORDER_COLOR)),
        values<GLint>(opcode(137), 1, into(glGetTexParameteriv, k2D, GL_TEXTURE_RESIDENT)),
        values<GLfloat>(opcode(138), 1, into(glGetTexLevelParameterfv, k2D, 0, GL_TEXTURE_WIDTH)),
        values<GLint>(opcode(139), 1, into(glGetTexLevelParameteriv, k2D, 0, GL_TEXTURE_BORDER)),
        values<GLfloat>(vendorCode(0x803), 1, into(glGetPixelTransformParameterfvEXT, 1, 2)),
        values<GLint>(vendorCode(0x804), 1, into(glGetPixelTransformParameterivEXT, 1, 2)),
    });
}

TEST_F(GlReplies, Maps) {
    // The room follows from the order: a normal has 3 components, so 2 points take 6 values, and a
    // two-dimensional colour map takes 2 * 2 * 4 = 16. A domain has 2 values per dimension, an
    // order 1. The pixel maps claim 8, 1 and 3 entries, but the caller has room for 2 each time.
    run({
        // Each map has order 2 and each pixel map 2 entries, whatever their replies claim.
        values<GLdouble>(opcode(120), 6, into(glGetMapdv, GL_MAP1_NORMAL, GL_COEFF)),
        values<GLfloat>(opcode(121), 16, 16, into(glGetMapfv, GL_MAP2_COLOR_4, GL_COEFF)),
        values<GLfloat>(opcode(121), 2, into(glGetMapfv, GL_MAP1_NORMAL, GL_DOMAIN)),
        values<GLfloat>(opcode(121), 4, into(glGetMapfv, GL_MAP2_NORMAL, GL_DOMAIN)),
        values<GLint>(opcode(122), 1, into(glGetMapiv, GL_MAP1_NORMAL, GL_ORDER)),
        values<GLint>(opcode(122), 2, into(glGetMapiv, GL_MAP2_COLOR_4, GL_ORDER)),
        values<GLfloat>(opcode(125), 8, 2, into(glGetPixelMapfv, GL_PIXEL_MAP_I_TO_R)),
        values<GLuint>(opcode(126), 1, 2, into(glGetPixelMapuiv, GL_PIXEL_MAP_I_TO_I)),
        values<GLushort>(opcode(127), 3, 2, into(glGetPixelMapusv, GL_PIXEL_MAP_A_TO_A)),
    });
}

TEST_F(GlReplies, ListsTexturesAndQueryObjects) {
    static constexpr GLuint kNames[] = {1, 2, 3, 4, 5};
    ProcTable slots{};
    // The query object functions are called through this table, with the context as their first
    // argument. It has to be filled before the list below reads its slots.
    installOcclusionQueries(slots);
    // Residence takes one byte per texture, so 5 names need 5 bytes, while generated names take 4
    // bytes each: 12 for three textures, 8 for two queries.
    run({
        result(opcode(104), resultOf(glGenLists, 2)),
        result(opcode(141), resultOf(glIsList, 1)),
        {opcode(143), dataReply(5), 5, into(glAreTexturesResident, 5, kNames)},
        {opcode(145), dataReply(12), 12, into(glGenTextures, 3)},
        result(opcode(146), resultOf(glIsTexture, 1)),
        {opcode(162), dataReply(8), 8, into(slots.GenQueries, gc(), 2)},
        result(opcode(163), resultOf(slots.IsQuery, gc(), 1)),
        values<GLint>(opcode(164), 1, into(slots.GetQueryiv, gc(), 1, 2)),
        values<GLint>(opcode(165), 1, into(slots.GetQueryObjectiv, gc(), 1, 2)),
        values<GLuint>(opcode(166), 1, into(slots.GetQueryObjectuiv, gc(), 1, 2)),
    });
}

TEST_F(GlReplies, BufferObjects) {
    constexpr GLenum kTarget = GL_ARRAY_BUFFER;
    // Unmapping comes first in the return statement, so that it happens even if mapping failed and
    // the next run does not find the buffer mapped. The operation ignores the caller's memory,
    // hence the capacity of 0 below.
    const auto mapAndUnmap = [](Memory) {
        const bool mapped = cglxiMapBufferARB(gc(), kTarget, GL_READ_WRITE) != nullptr;
        return cglxiUnmapBufferARB(gc(), kTarget) && mapped;
    };
    run({
        {vendorCode(0x80B), dataReply(8), 8, into(cglxiGenBuffersARB, gc(), 2)},
        {vendorCode(0x80C), Action::reply(W().u32(0, 6), someBytes(6)), 0, mapAndUnmap},
        result(vendorCode(0x80D), resultOf(cglxiIsBufferARB, gc(), 1)),
        {vendorCode(0x80E), dataReply(6), 6, into(cglxiGetBufferSubDataARB, gc(), kTarget, 0, 6)},
        values<GLint>(vendorCode(0x80F), 1,
                      into(cglxiGetBufferParameterivARB, gc(), kTarget, GL_BUFFER_SIZE)),
        values<GLuint>(vendorCode(0x810), 3,
                       into(cglxiGetIndicesArrayQOR, gc(), 1, 3, GL_UNSIGNED_BYTE, 0)),
    });
}

TEST_F(GlReplies, Strings) {
    // A context asks for each string once.
    const auto inNewContext = [this](GLenum name) {
        return [=, this](Memory) {
            // The last argument asks for an indirect context, so that the string comes from the
            // server.
            GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, False);
            glXMakeCurrent(display, gl->window, context);
            const auto* text = reinterpret_cast<const char*>(glGetString(name));
            // strlen walks the whole string, so its end has to be intact too. It must run before
            // the context is destroyed, as the string may go with it.
            const size_t length = text ? std::strlen(text) : 0;
            // The fixture's context has to be current again before the new one is destroyed, for
            // the sake of the exchanges that follow.
            gl->makeCurrent();
            glXDestroyContext(display, context);
            return length;
        };
    };
    // One text serves all three queries: it starts with a version number and goes on with names of
    // extensions.
    const Action text = Action::replyString("1.0 GL_QORX_geometry_compression GL_ARB_multitexture");
    run({
        {opcode(glx::kGetString), text, 0, inNewContext(GL_VENDOR)},
        {opcode(glx::kGetString), text, 0, inNewContext(GL_EXTENSIONS)},
        {opcode(glx::kGetString), text, 0, inNewContext(GL_COMPRESSED_GEOM_VERSION_QORX)},
    });
}

TEST_F(GlReplies, FeedbackAndSelection) {
    constexpr GLsizei kWords = 5;
    // The reply depends on the request: the mode asked for is read from the body and sent back as
    // the third field. The same function can thus answer both changes of mode, into feedback or
    // selection and back to rendering.
    const auto results = [](const WireRequest& request) {
        const GLenum newMode = request.body().at(4);
        return Action::reply(W().u32(1, kWords, newMode), someBytes(kWords * sizeof(GLuint)));
    };
    // The buffer must be set before the mode is entered. Leaving the mode delivers the results,
    // and the last glRenderMode returns their number.
    const auto feedback = [](Memory memory) {
        glFeedbackBuffer(kWords, GL_2D, memory);
        glRenderMode(GL_FEEDBACK);
        return glRenderMode(GL_RENDER);
    };
    // Runs the same course as `feedback`, but the 5 words are hit records rather than floats.
    const auto selection = [](Memory memory) {
        glSelectBuffer(kWords, memory);
        glRenderMode(GL_SELECT);
        return glRenderMode(GL_RENDER);
    };
    run({
        {opcode(107), results, kWords * sizeof(GLfloat), feedback},
        {opcode(107), results, kWords * sizeof(GLuint), selection},
    });
}

TEST_F(GlReplies, Images) {
    constexpr GLenum kByte = GL_UNSIGNED_BYTE;
    // 3 * 2 pixels of 4 bytes are 24 bytes. With rows of 8 pixels the first takes 32 bytes, but
    // the last ends after its 3 pixels, hence (8 + 3) * 4 = 44.
    const Operation readRgba = into(glReadPixels, 0, 0, 3, 2, GL_RGBA, kByte);
    // Rows are padded to 4 bytes, except that nothing is written after the last one. Three RGB
    // pixels are 9 bytes, so two rows need 12 + 9 = 21, though the reply brings 24. Nine bits are
    // 2 bytes, so two rows need 4 + 2. The 3D texture has four rows of 6 bytes: three padded to 8,
    // then 6, which makes 30. The reply that claims 4 * 4 pixels brings 64 bytes for a caller with
    // room for 16.
    run({
        {opcode(111), dataReply(24), 24, readRgba},
        {opcode(111), dataReply(24), size_t{8 + 3} * 4, withLongRows(readRgba)},
        {opcode(111), dataReply(24), 12 + 9, into(glReadPixels, 0, 0, 3, 2, GL_RGB, kByte)},
        {opcode(111), dataReply(8), 4 + 2,
         into(glReadPixels, 0, 0, 9, 2, GL_COLOR_INDEX, GL_BITMAP)},
        {opcode(128), dataReply(128), 128, into(glGetPolygonStipple)},
        // Every image, table and function has 2 pixels or points in each dimension, whatever
        // their replies claim. The rows of three bytes are padded to four.
        {opcode(135), imageReply(16, 2, 2), 16,
         into(glGetTexImage, GL_TEXTURE_2D, 0, GL_RGBA, kByte)},
        {opcode(135), imageReply(64, 4, 4), 16,
         into(glGetTexImage, GL_TEXTURE_2D, 0, GL_RGBA, kByte)},
        {opcode(135), imageReply(32, 2, 2, 2), 8 + 16 + 6,
         into(glGetTexImage, GL_TEXTURE_3D, 0, GL_RGB, kByte)},
        {opcode(160), imageReply(8, 8), 2, into(glGetCompressedTexImage, GL_TEXTURE_2D, 0)},
        {vendorCode(4096), dataReply(64), 16, into(glGetDetailTexFuncSGIS, 1)},
        {vendorCode(4097), dataReply(64), 16, into(glGetSharpenTexFuncSGIS, 1)},
        {vendorCode(4101), dataReply(64), 8, into(glGetTexFilterFuncSGIS, 1, 2)},
        {vendorCode(4102), dataReply(24), 24,
         into(glReadVideoPixelsQOR, 0, 0, 3, 2, GL_RGBA, kByte)},
        {vendorCode(4103), dataReply(48), 48, into(glReadSamplesQOR, 0, 0, 3, 2, GL_RGBA, kByte)},
    });
}

// Both servers get the same replies and the same room; only the code that a request is recognised
// by differs. `asSingles` chooses between the two numbers given for each query.
void GlReplies::runImagingQueries(bool asSingles) {
    constexpr GLenum kByte = GL_UNSIGNED_BYTE;
    constexpr GLenum kTable = GL_COLOR_TABLE;
    constexpr GLenum kFilter = GL_CONVOLUTION_2D;
    const auto either = [=](int single, int vendor) {
        return asSingles ? opcode(single) : vendorCode(vendor);
    };
    // Row and column go to the same memory, one over the other, so room for one of them is enough:
    // 2 RGB pixels, 6 bytes. The reply claims 3 and 5 pixels instead, padded to 12 + 16 = 28
    // bytes.
    const auto separableFilter = [](Memory memory) {
        glGetSeparableFilter(GL_SEPARABLE_2D, GL_RGB, kByte, memory, memory, nullptr);
        return 0;
    };
    // The tables and the histogram claim 4 entries of 4 bytes, while the caller has room for 2, or
    // 8 bytes. The filter claims 3 * 3 pixels in 36 bytes, and the caller's 2 * 2 take 8 + 6. A
    // minimum and a maximum in RGB are 6 bytes, just what the reply brings.
    run({
        {either(147, 4098), imageReply(16, 4), 8, into(glGetColorTable, kTable, GL_RGBA, kByte)},
        values<GLfloat>(either(148, 4099), 4,
                        into(glGetColorTableParameterfv, kTable, GL_COLOR_TABLE_BIAS)),
        values<GLint>(either(149, 4100), 1,
                      into(glGetColorTableParameteriv, kTable, GL_COLOR_TABLE_WIDTH)),
        {either(150, 1), imageReply(36, 3, 3), 8 + 6,
         into(glGetConvolutionFilter, kFilter, GL_RGB, kByte)},
        values<GLfloat>(either(151, 2), 4,
                        into(glGetConvolutionParameterfv, kFilter, GL_CONVOLUTION_FILTER_BIAS)),
        values<GLint>(either(152, 3), 1,
                      into(glGetConvolutionParameteriv, kFilter, GL_CONVOLUTION_WIDTH)),
        {either(153, 4), imageReply(28, 3, 5), 6, separableFilter},
        {either(154, 5), imageReply(16, 4), 8,
         into(glGetHistogram, GL_HISTOGRAM, GL_FALSE, GL_RGBA, kByte)},
        values<GLfloat>(either(155, 6), 1,
                        into(glGetHistogramParameterfv, GL_HISTOGRAM, GL_HISTOGRAM_WIDTH)),
        values<GLint>(either(156, 7), 1,
                      into(glGetHistogramParameteriv, GL_HISTOGRAM, GL_HISTOGRAM_SINK)),
        {either(157, 8), dataReply(6), 6, into(glGetMinmax, GL_MINMAX, GL_FALSE, GL_RGB, kByte)},
        values<GLfloat>(either(158, 9), 1, into(glGetMinmaxParameterfv, GL_MINMAX, GL_MINMAX_SINK)),
        values<GLint>(either(159, 10), 1, into(glGetMinmaxParameteriv, GL_MINMAX, GL_MINMAX_SINK)),
    });
}

TEST_F(GlReplies, Imaging) { runImagingQueries(true); }

TEST_F(GlReplies, ImagingOfAnOlderServerOfAnotherVendor) {
    // Replaces the stage that SetUp() prepared. It must come before the queries, because they are
    // to meet a server of GLX 1.2, which gets vendor requests.
    stageWithContext({.vendor = kOtherVendor, .glxMinorVersion = 2});
    runImagingQueries(false);
}

}  // namespace
}  // namespace qor::test
