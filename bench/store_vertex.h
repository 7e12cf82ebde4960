#pragma once

namespace qor::bench {

/// The floor of glVertex3f. Stores the same 16 bytes, one command behind the other, in a buffer as
/// large as a render buffer, and starts over when that is full.
[[gnu::visibility("default")]] void storeVertex(float x, float y, float z);

}  // namespace qor::bench
