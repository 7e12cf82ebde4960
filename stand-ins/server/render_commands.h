#pragma once

// Render commands as the GLX requests Render and RenderLarge carry them.

#include <optional>
#include <vector>

#include "server/protocol.h"

namespace qor::standin {

/// One render command: its opcode, and what follows its header, padding included.
struct RenderCommand {
    uint32_t opcode = 0;
    WireBytes body;
    /// How many bytes at the start of the body are fields, which the server reads before the data.
    /// Unknown, and 0, for a command as it arrived in a Render request, which needs no series.
    size_t fieldsSize = 0;

    bool operator==(const RenderCommand&) const = default;
};

/// What a Render request carries.
struct RenderBatch {
    uint32_t contextTag = 0;
    std::vector<RenderCommand> commands;
};

/// The batch, or nothing if the lengths of its commands do not add up to the request's.
std::optional<RenderBatch> renderBatchOf(const WireRequest& render);

/// One request of a RenderLarge series.
struct LargePart {
    uint32_t contextTag = 0;
    uint16_t number = 0;
    uint16_t total = 0;
    WireBytes data;

    /// Of the first part, whose data begin with the command's own header: the command's length,
    /// and the opcode and body as far as they are here.
    uint32_t commandLength() const { return data.at(0); }
    RenderCommand command() const { return {data.at(4), data.from(kLargeHeaderSize)}; }

    static constexpr size_t kLargeHeaderSize = 8;
};

/// The part, or nothing if it is too short for its fields or for its data.
std::optional<LargePart> largePartOf(const WireRequest& request);

/// The same request with other data.
WireBytes largePartRequest(int glxOpcode, const LargePart& part);

/// The requests that carry the batch, none of them longer than `mostBytes`: as many commands to a
/// Render request as fit, and one that fits in none as a RenderLarge series of at least two
/// requests, the first of which holds the command's header and fields alone.
std::vector<WireBytes> renderRequests(int glxOpcode, const RenderBatch& batch, size_t mostBytes);

}  // namespace qor::standin
