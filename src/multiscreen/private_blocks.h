// Feedback and selection on several screens. The application reads the primary's records; every
// other screen writes its own into a private block that nobody reads.
//
// A screen may reject a new buffer, or keep the old one for the other of the two modes, and does
// not say so. A block therefore lives as long as its screen context, and is used again while it is
// large enough.
#pragma once

#include "context/client_context.h"

namespace qor {

/// One screen's share of glFeedbackBuffer and of glSelectBuffer. Either touches that screen context
/// alone, so its worker thread may call it.
void giveFeedbackBuffer(GlxClientContext& screen, GLsizei size, GLenum type, GLfloat* buffer);
void giveSelectBuffer(GlxClientContext& screen, GLsizei size, GLuint* buffer);

/// Frees blocks that no rendering context can write to any more.
void freePrivateBlocks(PrivateBlock* newest);

}  // namespace qor
