#include "indirect/queries/primitive_probe.h"

#include "indirect/single_request.h"

namespace qor {

bool serverIsInsidePrimitive(OglContext* gc) {
    BeginEndState& state = recordOf(gc).beginEnd;
    if (!state.lostTrack) return state.inside;

    // A version string is never empty, save inside a primitive, where OpenGL answers no query. The
    // error that the server records for this one is the error of the caller's query too.
    SingleRequest request(gc, single(kGetString), {GL_VERSION});
    Reply reply = request.awaitReply();
    if (!reply) return true;
    const auto first = reply.read<char>();
    state.inside = reply.fields<SingleReply>().count == 0 || !first || *first == '\0';
    if (state.inside) state.serverHoldsError = true;
    state.lostTrack = false;
    return state.inside;
}

}  // namespace qor
