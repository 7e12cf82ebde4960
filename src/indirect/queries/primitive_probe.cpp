#include "indirect/queries/primitive_probe.h"

namespace qor {
namespace {

// A version string is never empty, save inside a primitive, where OpenGL answers no query. The
// error that the server records for this one is the error of the caller's query too.

constexpr SingleOpcode kProbe = single(kGetString);
constexpr GLenum kProbedString = GL_VERSION;

/// Learns from the answer to the probe, with the first character of the string, or '\0' where the
/// reply has none, and keeps what it learnt until the next call of lists.
bool noteAnswer(OglContext* gc, bool answered, uint32_t count, char first) {
    BeginEndState& state = recordOf(gc).beginEnd;
    if (!answered) return true;
    state.inside = count == 0 || first == '\0';
    if (state.inside) state.serverHoldsError = true;
    state.lostTrack = false;
    return state.inside;
}

}  // namespace

bool serverIsInsidePrimitive(OglContext* gc) {
    const BeginEndState& state = recordOf(gc).beginEnd;
    if (!state.lostTrack) return state.inside;

    SingleRequest request(gc, kProbe, {kProbedString});
    Reply reply = request.awaitReply();
    const char first = reply.read<char>().value_or('\0');
    return noteAnswer(gc, static_cast<bool>(reply), reply.fields<SingleReply>().count, first);
}

PrimitiveProbe::PrimitiveProbe(OglContext* gc, SingleBatch& batch)
    : gc_(gc), asked_(recordOf(gc).beginEnd.lostTrack) {
    if (asked_) batch.ask(kProbe, {kProbedString}, answer_);
}

bool PrimitiveProbe::serverIsInside() {
    if (!asked_) return recordOf(gc_).beginEnd.inside;
    asked_ = false;
    const Bytes data = answer_.data();
    const char first = data.empty() ? '\0' : static_cast<char>(data[0]);
    return noteAnswer(gc_, static_cast<bool>(answer_), answer_.fields<SingleReply>().count, first);
}

}  // namespace qor
