#pragma once

#include <random>

#include "server/wire_bytes.h"

namespace qor::test {

/// Its sequence is the same everywhere, so a seed reproduces a run on any machine.
using Random = std::mt19937;

/// A whole reply that is shorter or longer than `reply`, or has other contents, or all of these. It
/// is never the same, and still a reply as far as X is concerned.
standin::WireBytes damaged(const standin::WireBytes& reply, Random& random);

}  // namespace qor::test
