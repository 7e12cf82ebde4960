/*
 * Checks, fetches and deletes lists of object names; a deletion takes as many requests as its list
 * needs, while a generation is one request that waits for its reply.
 */
#include "indirect/name_lists.h"

namespace qor {

bool canSendNames(OglContext* gc, GLsizei n, const GLuint* names) {
    if (!recordOf(gc).currentDisplay) return false;
    if (n < 0 || (n > 0 && !names)) {
        recordError(gc, GL_INVALID_VALUE);
        return false;
    }
    return true;
}

void generateNames(OglContext* gc, SingleOpcode opcode, GLsizei n, GLuint* names) {
    if (n < 0) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    SingleRequest request(gc, opcode, {n});
    Reply reply = request.awaitReply();
    // For an `n` of 0 the reply is still awaited, but `names` may be null and isn't touched.
    if (n > 0) static_cast<void>(reply.read(writableBytesAt(names, n * sizeof(GLuint))));
}

void deleteNames(OglContext* gc, SingleOpcode opcode, GLsizei n, const GLuint* names) {
    forEachNameBatch(gc, n, names, [&](Names batch) {
        sendSingle(gc, opcode, {batch.size()}, std::as_bytes(batch));
        return true;
    });
}

}  // namespace qor
