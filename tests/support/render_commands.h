#pragma once

#include <iosfwd>
#include <vector>

#include "server/protocol.h"

namespace qor::test {

/// One GL command of a Render request, or of a series of RenderLarge requests.
struct RenderCommand {
    int opcode;
    /// All that follows the command's length and opcode, pad bytes included.
    standin::WireBytes arguments = {};
    bool large = false;

    bool operator==(const RenderCommand&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const RenderCommand& command);

/// The commands that these GLX requests carry; other requests are passed over. Throws, which fails
/// the test, where a length or the numbering of a series is wrong.
std::vector<RenderCommand> renderCommandsOf(const std::vector<standin::WireRequest>& requests);

}  // namespace qor::test
