// The server collects feedback and selection results in a buffer of its own, and hands them over
// when the mode ends.

#include <algorithm>

#include "indirect/queries/queries.h"
#include "indirect/single_request.h"

namespace qor {
namespace {

ResultBuffer* resultBufferOf(GlxClientContext& context, GLenum mode) {
    switch (mode) {
        case GL_FEEDBACK: return &context.feedbackBuffer;
        case GL_SELECT: return &context.selectionBuffer;
        default: return nullptr;
    }
}

/// The server refuses a negative size, and a new buffer for the mode that it is in. The results
/// then still belong in the old one.
void rememberBuffer(GlxClientContext& context, GLenum mode, void* words, GLsizei size) {
    if (!context.currentDisplay || size < 0 || context.renderMode == mode) return;
    *resultBufferOf(context, mode) = {words, words ? static_cast<std::size_t>(size) : 0};
}

template <uint8_t Opcode>
void cglxiFeedbackBuffer(OglContext* gc, GLsizei size, GLenum type, GLfloat* buffer) {
    sendSingle(gc, single(Opcode), {size, type});
    rememberBuffer(recordOf(gc), GL_FEEDBACK, buffer, size);
}

template <uint8_t Opcode>
void cglxiSelectBuffer(OglContext* gc, GLsizei size, GLuint* buffer) {
    sendSingle(gc, single(Opcode), {size});
    rememberBuffer(recordOf(gc), GL_SELECT, buffer, size);
}

bool readResults(Reply& reply, std::size_t wordCount, const ResultBuffer& buffer) {
    if (wordCount * kWordSize > reply.remaining()) return false;
    return reply.read(
        writableBytesAt(buffer.words, std::min(wordCount, buffer.capacity) * kWordSize));
}

template <uint8_t Opcode>
GLint cglxiRenderMode(OglContext* gc, GLenum mode) {
    GlxClientContext& context = recordOf(gc);
    if (!context.currentDisplay) return -1;

    SingleRequest request(gc, single(Opcode), {mode});
    Reply reply = request.awaitReply();
    if (!reply) return 0;
    const auto fields = reply.fields<SingleReply>();
    const GLenum newMode = fields.values[0];
    if (newMode == mode) {
        const ResultBuffer* buffer = resultBufferOf(context, context.renderMode);
        context.renderMode = mode;
        if (buffer && !readResults(reply, fields.count, *buffer)) return 0;
    }
    return static_cast<GLint>(fields.result);
}

}  // namespace

void installRenderModes(ProcTable& table) {
    table.FeedbackBuffer = cglxiFeedbackBuffer<105>;
    table.SelectBuffer = cglxiSelectBuffer<106>;
    table.RenderMode = cglxiRenderMode<107>;
}

}  // namespace qor
