#pragma once

// The render commands that a Qor client encodes otherwise than the real server expects, and what
// the real server takes in their place.

#include <optional>

#include "server/render_commands.h"

namespace qor::standin {

/// The GL error with which a Qor server answers a command that the real server takes in no
/// encoding, or 0 if the real server takes it.
uint32_t refusalOf(const RenderCommand& command);

/// The command in the encoding that the real server expects, the size of its fields known, or
/// nothing if it expects this one. Of a command that begins a RenderLarge series, only the fields
/// are at hand, and only these change.
std::optional<RenderCommand> publishedCommand(const RenderCommand& command, bool isWhole);

}  // namespace qor::standin
