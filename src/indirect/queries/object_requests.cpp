#include <algorithm>

#include "indirect/queries/forms.h"
#include "indirect/queries/queries.h"

namespace qor {
namespace {

template <uint8_t Opcode>
GLboolean cglxiAreTexturesResident(OglContext* gc, GLsizei n, const GLuint* textures,
                                   GLboolean* residences) {
    GLboolean allResident = GL_TRUE;
    const bool answered = forEachNameBatch(gc, n, textures, [&](Names batch) {
        SingleRequest request(gc, single(Opcode), {batch.size()}, std::as_bytes(batch));
        Reply reply = request.awaitReply();
        const std::span flags(residences + (batch.data() - textures), batch.size());
        if (!reply || !reply.read(std::as_writable_bytes(flags))) return false;

        if (!static_cast<GLboolean>(reply.fields<SingleReply>().result)) {
            allResident = GL_FALSE;
        } else if (std::ssize(batch) < n) {
            // The server leaves these flags undefined, yet another batch may make them count.
            std::fill(flags.begin(), flags.end(), GL_TRUE);
        }
        return true;
    });
    return answered ? allResident : GL_FALSE;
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
