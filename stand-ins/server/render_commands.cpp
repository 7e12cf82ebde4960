#include "server/render_commands.h"

#include <algorithm>

namespace qor::standin {
namespace {

constexpr size_t kRequestHeaderSize = 4;
/// A Render request has the context tag behind its header, a RenderLarge request also the part's
/// number, the number of parts and the length of its data.
constexpr size_t kRenderFieldsSize = 4;
constexpr size_t kLargeFieldsSize = 12;
/// A command in a Render request counts its length in 16 bits. The library's encoder starts a
/// RenderLarge series far below that, to keep its buffer small, but the real server takes either,
/// so a command that the stand-in lengthens stays in a Render request for as long as its length
/// fits.
constexpr size_t kMostCommandBytes = 0xFFFC;
constexpr size_t kCommandHeaderSize = 4;

/// Where the arguments of a request begin: behind the 32-bit length of a big request.
size_t argumentsStart(const WireRequest& request) {
    return request.at<uint16_t>(2) != 0 ? kRequestHeaderSize : kRequestHeaderSize + kWordSize;
}

WireBytes glxRequest(int glxOpcode, int minorOpcode, const WireBytes& arguments) {
    WireBytes request = WireBytes().u8(glxOpcode, minorOpcode).u16(0).append(arguments).pad();
    return request.set<uint16_t>(2, request.size() / kWordSize);
}

WireBytes smallCommand(const RenderCommand& command) {
    return WireBytes()
        .u16(kCommandHeaderSize + paddedToWord(command.body.size()), command.opcode)
        .append(command.body)
        .pad();
}

/// Splits the command as the library's encoder does for the same command toward the real server,
/// which takes it so: the first request holds the command's header and fields, and each further
/// one as much of the data as a request of `mostBytes` has room for. The real server reads the
/// fields from the first request alone, and refuses a series of one request, which a first request
/// that carried data too would make of a command only a little too long for a Render request.
void appendLargeSeries(std::vector<WireBytes>& requests, int glxOpcode, uint32_t contextTag,
                       const RenderCommand& command, size_t mostBytes) {
    const size_t fieldsSize = std::min(command.fieldsSize, command.body.size());
    const WireBytes first =
        WireBytes()
            .u32(LargePart::kLargeHeaderSize + paddedToWord(command.body.size()), command.opcode)
            .append(command.body.slice(0, fieldsSize));
    const WireBytes data = command.body.from(fieldsSize).pad();
    const size_t pieceSize =
        (mostBytes - kRequestHeaderSize - kLargeFieldsSize) / kWordSize * kWordSize;
    const auto total = static_cast<uint16_t>(1 + (data.size() + pieceSize - 1) / pieceSize);
    requests.push_back(largePartRequest(glxOpcode, {contextTag, 1, total, first}));
    for (uint16_t number = 2; number <= total; ++number) {
        const size_t start = (number - 2) * pieceSize;
        const WireBytes piece = data.slice(start, std::min(pieceSize, data.size() - start));
        requests.push_back(largePartRequest(glxOpcode, {contextTag, number, total, piece}));
    }
}

}  // namespace

std::optional<RenderBatch> renderBatchOf(const WireRequest& render) {
    const size_t fields = argumentsStart(render);
    RenderBatch batch{render.at(fields)};
    for (size_t start = fields + kRenderFieldsSize; start < render.size();) {
        const size_t length = render.at<uint16_t>(start);
        if (length < kCommandHeaderSize || length % kWordSize != 0 ||
            length > render.size() - start) {
            return std::nullopt;
        }
        batch.commands.push_back(
            {render.at<uint16_t>(start + 2),
             render.slice(start + kCommandHeaderSize, length - kCommandHeaderSize)});
        start += length;
    }
    return batch;
}

std::optional<LargePart> largePartOf(const WireRequest& request) {
    const size_t fields = argumentsStart(request);
    const size_t dataStart = fields + kLargeFieldsSize;
    if (request.size() < dataStart) return std::nullopt;
    const uint32_t dataSize = request.at(fields + 8);
    if (dataSize > request.size() - dataStart) return std::nullopt;
    LargePart part{request.at(fields), request.at<uint16_t>(fields + 4),
                   request.at<uint16_t>(fields + 6), request.slice(dataStart, dataSize)};
    if (part.number == 1 && part.data.size() < LargePart::kLargeHeaderSize) return std::nullopt;
    return part;
}

WireBytes largePartRequest(int glxOpcode, const LargePart& part) {
    return glxRequest(glxOpcode, glx::kRenderLarge,
                      WireBytes()
                          .u32(part.contextTag)
                          .u16(part.number, part.total)
                          .u32(part.data.size())
                          .append(part.data));
}

std::vector<WireBytes> renderRequests(int glxOpcode, const RenderBatch& batch, size_t mostBytes) {
    std::vector<WireBytes> requests;
    WireBytes commands;
    const auto sendCommands = [&] {
        if (commands.empty()) return;
        requests.push_back(glxRequest(glxOpcode, glx::kRender,
                                      WireBytes().u32(batch.contextTag).append(commands)));
        commands = {};
    };
    const size_t room = mostBytes - kRequestHeaderSize - kRenderFieldsSize;
    for (const RenderCommand& command : batch.commands) {
        const size_t size = kCommandHeaderSize + paddedToWord(command.body.size());
        if (size > std::min(room, kMostCommandBytes)) {
            sendCommands();
            appendLargeSeries(requests, glxOpcode, batch.contextTag, command, mostBytes);
            continue;
        }
        if (commands.size() + size > room) sendCommands();
        commands.append(smallCommand(command));
    }
    sendCommands();
    return requests;
}

}  // namespace qor::standin
