#include <algorithm>

#include "indirect/queries/forms.h"
#include "indirect/queries/queries.h"

namespace qor {
namespace {

/// OpenGL leaves the flags alone when all textures are resident, and the server's flags mean
/// nothing then. So a batch that is all resident stores no flags, unless another batch is not:
/// then every flag counts, and those of such a batch are GL_TRUE.
template <uint8_t Opcode>
GLboolean cglxiAreTexturesResident(OglContext* gc, GLsizei n, const GLuint* textures,
                                   GLboolean* residences) {
    bool allResident = true;
    const bool answered = forEachNameBatch(gc, n, textures, [&](Names batch) {
        SingleRequest request(gc, single(Opcode), {batch.size()}, std::as_bytes(batch));
        Reply reply = request.awaitReply();
        const std::ptrdiff_t first = batch.data() - textures;
        const std::span flags(residences + first, batch.size());
        if (!reply || reply.remaining() < flags.size()) return false;

        if (static_cast<GLboolean>(reply.fields<SingleReply>().result)) {
            if (!allResident) std::ranges::fill(flags, GL_TRUE);
            return true;
        }
        if (!reply.read(std::as_writable_bytes(flags))) return false;
        if (allResident) std::fill(residences, residences + first, GL_TRUE);
        allResident = false;
        return true;
    });
    return answered && allResident ? GL_TRUE : GL_FALSE;
}

/// The mode decides whether the glBegin and glEnd in the list are executed now. The client only
/// follows a list that the server opens: one with a name and a mode, while no other is open.
template <uint8_t Opcode>
void cglxiNewList(OglContext* gc, GLuint list, GLenum mode) {
    sendSingle(gc, single(Opcode), {list, mode});
    GLenum& listMode = recordOf(gc).beginEnd.listMode;
    const bool opens = mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE;
    if (listMode == 0 && list != 0 && opens) listMode = mode;
}

template <uint8_t Opcode>
void cglxiEndList(OglContext* gc) {
    sendSingle(gc, single(Opcode), {});
    recordOf(gc).beginEnd.listMode = 0;
}

template <uint8_t Opcode>
void cglxiFlush(OglContext* gc) {
    sendSingle(gc, single(Opcode), {});
    if (Display* display = recordOf(gc).currentDisplay) XFlush(display);
}

template <uint8_t Opcode>
void cglxiFinish(OglContext* gc, GLint /*beforeSwap*/) {
    askResult(gc, single(Opcode), {});
}

}  // namespace

void installObjectRequests(ProcTable& table) {
    table.NewList = cglxiNewList<101>;
    table.EndList = cglxiEndList<102>;
    table.DeleteLists = withoutReply<103>;
    table.GenLists = withResult<104>;
    table.IsList = withResult<141>;

    table.AreTexturesResident = cglxiAreTexturesResident<143>;
    table.DeleteTextures = deleting<144>;
    table.GenTextures = generating<145>;
    table.IsTexture = withResult<146>;

    table.Finish = cglxiFinish<108>;
    table.Flush = cglxiFlush<142>;
}

}  // namespace qor
