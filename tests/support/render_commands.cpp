/*
 * Recovers the GL commands from a list of GLX requests. A Render request is cut into the commands
 * it holds, while RenderLarge requests are joined in a Series until the last one completes a
 * command. A large command takes its place in the result when that last request arrives. Malformed
 * input throws from `require`.
 */
#include "support/render_commands.h"

#include <ostream>
#include <stdexcept>

namespace qor::test {
namespace {

using namespace standin;

void require(bool condition, const char* fault) {
    if (!condition) throw std::runtime_error(fault);
}

void splitRender(const WireRequest& request, std::vector<RenderCommand>& commands) {
    constexpr size_t kFirstCommand = 8;
    constexpr size_t kHeaderSize = 4;
    for (size_t offset = kFirstCommand; offset < request.size();) {
        const size_t length = request.at<uint16_t>(offset);
        // The minimum keeps the loop moving, as a length of 0 would never advance `offset`, and
        // keeps the subtraction below from wrapping. The length includes the header: 12 means 8
        // bytes of arguments.
        require(length >= kHeaderSize && length % 4 == 0, "a render command has a bad length");
        commands.push_back({request.at<uint16_t>(offset + 2),
                            request.slice(offset + kHeaderSize, length - kHeaderSize)});
        offset += length;
    }
}

/// The RenderLarge requests of one command, so far.
struct Series {
    // Zero means that no series is open.
    int received = 0;
    WireBytes command;
};

void continueSeries(const WireRequest& request, Series& series,
                    std::vector<RenderCommand>& commands) {
    // Laid out as on the wire, 16 bytes without gaps, so the data begins at sizeof header.
    struct Header {
        uint32_t opcodesAndLength, tag;
        uint16_t number, total;
        uint32_t dataSize;
    };
    constexpr size_t kCommandHeaderSize = 8;
    const auto header = request.at<Header>(0);
    // Numbers start at 1 and must rise by one. A series of three has to arrive as 1, 2, 3.
    require(header.number == ++series.received, "a RenderLarge request is out of turn");
    // With a dataSize of 10, the request must have 16 + 12 = 28 bytes.
    require(request.size() == sizeof header + paddedToWord(header.dataSize),
            "a RenderLarge request has a bad length");
    series.command.append(request.from(sizeof header));
    if (header.number < header.total) return;

    // The joined data begins with the command's own length and then its opcode, four bytes each.
    // That length includes these 8 bytes.
    require(paddedToWord(series.command.at(0)) == series.command.size(),
            "a large command has a bad length");
    commands.push_back({series.command.at<int>(4), series.command.from(kCommandHeaderSize), true});
    // Resets the count, so that the next series can start at 1 again.
    series = {};
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const RenderCommand& command) {
    return stream << (command.large ? "large command " : "command ") << command.opcode << " with "
                  << command.arguments;
}

std::vector<RenderCommand> renderCommandsOf(const std::vector<WireRequest>& requests) {
    std::vector<RenderCommand> commands;
    Series series;
    for (const WireRequest& request : requests) {
        if (request.minorOpcode() == glx::kRender) splitRender(request, commands);
        if (request.minorOpcode() == glx::kRenderLarge) continueSeries(request, series, commands);
    }
    require(series.received == 0, "a series of RenderLarge requests is unfinished");
    return commands;
}

}  // namespace qor::test
