#pragma once

#include <xcb/xcb.h>

#include "server/action.h"

namespace qor::standin {

/// Answers the glyph request by drawing each character on `server`: one reply for each glyph, whose
/// data is the glyph record, and a last reply whose data is a zero word. A bad font is an X error.
Action answerGlyphRequest(xcb_connection_t* server, const WireRequest& request);

}  // namespace qor::standin
