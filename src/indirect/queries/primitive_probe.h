// Whether the server stands between glBegin and glEnd, where only the server knows.
#pragma once

#include "glcore/ogl_context.h"
#include "indirect/single_request.h"

namespace qor {

/// Whether the server is inside a primitive, where it answers no query and the counts of its
/// replies may be anything. Once a call of display lists has left the client in doubt, this asks
/// the server, at the cost of a round trip, and then knows again until the next call of lists.
/// It gives true where the server doesn't answer, so that nothing is stored from it.
bool serverIsInsidePrimitive(OglContext* gc);

/// The same question, asked in a batch ahead of the queries that depend on it, so that it costs no
/// wait of its own. The queries go out whatever the answer: inside a primitive the server refuses
/// them, and their replies are to be dropped.
class PrimitiveProbe {
public:
    /// Queues the question on `batch` where the client is in doubt.
    PrimitiveProbe(OglContext* gc, SingleBatch& batch);

    /// Once the batch has been answered.
    bool serverIsInside();

private:
    OglContext* gc_;
    bool asked_;
    EarlyReply answer_;
};

}  // namespace qor
