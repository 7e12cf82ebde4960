/*
 * Works out how much a query may store, from sizes asked of the server in the same batch. An ask
 * function queues its questions on an ObjectQuery, awaitReply() sends the query itself behind
 * them, and a partner function then turns the answers into a size. Partners find answers by
 * position, so both halves must agree on the order of the questions. Every size passes
 * takeSizes(), and one that fails it counts as 0 in the result.
 */
#include "indirect/queries/object_sizes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>

#include "base/checked_size.h"
#include "indirect/data_sizes.h"

namespace qor {
namespace {

// The integer forms are asked whatever type the caller's own query has, because takeSizes() reads
// GLints.
constexpr uint8_t kGetMapiv = 122;
constexpr uint8_t kGetTexParameteriv = 137;
constexpr uint8_t kGetTexLevelParameteriv = 139;

/// No server counts more of anything, pixels, values or bytes, than an int holds.
constexpr std::size_t kMaxObjectSize = INT32_MAX;

/// Fills `sizes` from the answer to a question of that many values, `data` being the first bytes
/// of its `dataSize`, or returns false where the answer is not well formed. A size that the
/// object's own reply is then held to must come whole or not at all.
bool takeSizes(const SingleReply& fields, std::size_t dataSize, Bytes data,
               std::span<GLint> sizes) {
    if (fields.count != sizes.size()) return false;
    // A lone value travels in the reply's header with no data behind it. Several come as data, so
    // the two orders of a map need a count of 2 and exactly 8 bytes.
    if (sizes.size() == 1) {
        if (dataSize != 0) return false;
        sizes[0] = load<GLint>(fields.values);
    } else {
        if (dataSize != sizes.size_bytes() || data.size() < dataSize) return false;
        std::memcpy(sizes.data(), data.data(), dataSize);
    }
    // `sizes` has been written by now even if this fails, so callers must go by the result.
    return std::ranges::all_of(sizes, [](GLint size) { return size >= 0; });
}

/// An image of more pixels than a server can count is none.
ImageExtent withinReach(const ImageExtent& extent) {
    // 65536 by 32768 pixels make 2147483648, one over the limit, and give the default extent,
    // whose width is 0.
    const CheckedSize pixels = CheckedSize(extent.width) * extent.height * extent.depth;
    return pixels.atMost(kMaxObjectSize) ? extent : ImageExtent{};
}

}  // namespace

GLint askSize(OglContext* gc, SingleOpcode opcode, Words arguments) {
    SingleRequest request(gc, opcode, arguments);
    Reply reply = request.awaitReply();
    GLint size = 0;
    const bool wellFormed =
        reply && takeSizes(reply.fields<SingleReply>(), reply.remaining(), {}, std::span(&size, 1));
    return wellFormed ? size : 0;
}

// batch_ is declared before probe_, so it exists when the probe queues its question ahead of all
// others. kMaxQuestions leaves one early reply free for that.
ObjectQuery::ObjectQuery(OglContext* gc) : batch_(gc), probe_(gc, batch_) {}

void ObjectQuery::ask(SingleOpcode opcode, Words arguments, std::size_t count) {
    assert(asked_ < kMaxQuestions && count <= kMaxSizes);
    // sizesOf() holds the answer to this same count.
    counts_[asked_] = count;
    batch_.ask(opcode, arguments, answers_[asked_++]);
}

Reply ObjectQuery::awaitReply(SingleOpcode opcode, Words arguments, Bytes data) & {
    return batch_.awaitReply(opcode, arguments, data);
}

std::optional<std::array<GLint, ObjectQuery::kMaxSizes>> ObjectQuery::sizesOf(
    std::size_t question) const {
    std::array<GLint, kMaxSizes> sizes{};
    if (!wasAsked(question)) return std::nullopt;
    const EarlyReply& answer = answers_[question];
    // Only the sizes that were asked for are filled; the rest of the array stays 0.
    const std::span asked = std::span(sizes).first(counts_[question]);
    if (!answer || !takeSizes(answer.fields<SingleReply>(), answer.size(), answer.data(), asked)) {
        return std::nullopt;
    }
    return sizes;
}

void askListLength(ObjectQuery& query, GLenum countPname) {
    query.ask(single(kGetIntegerv), {countPname});
}

std::size_t listLength(const ObjectQuery& query) { return query.sizeOf(0); }

// Both runs of enums list the maps in the same order: GL_PIXEL_MAP_S_TO_S, 0x0C71, gives 0x0CB1.
// The caller must have checked that `map` is in its run.
GLenum pixelMapSizePname(GLenum map) {
    return GL_PIXEL_MAP_I_TO_I_SIZE + (map - GL_PIXEL_MAP_I_TO_I);
}

void askMapCoefficientCount(ObjectQuery& query, GLenum target) {
    query.ask(single(kGetMapiv), {target, GL_ORDER}, mapDimensionsOf(target));
}

std::size_t mapCoefficientCount(const ObjectQuery& query, GLenum target) {
    const auto orders = query.sizesOf(0);
    if (!orders) return 0;
    // A target without values per point makes the whole count 0. GL_MAP2_VERTEX_3 with orders 4
    // and 4 has 3 * 4 * 4 = 48 values.
    CheckedSize count = std::max(pvglEvalComputeK(target), 0);
    for (std::size_t i = 0; i < mapDimensionsOf(target); ++i) count = count * (*orders)[i];
    return count.atMost(kMaxObjectSize) ? count.value() : 0;
}

void askTextureImageExtent(ObjectQuery& query, GLenum target, GLint level) {
    const auto ask = [&](GLenum pname) {
        query.ask(single(kGetTexLevelParameteriv), {target, level, pname});
    };
    // imageExtent() reads these as questions 0, 1 and 2, so a 3D target needs its height asked
    // before its depth.
    ask(GL_TEXTURE_WIDTH);
    if (target != GL_TEXTURE_1D) ask(GL_TEXTURE_HEIGHT);
    if (target == GL_TEXTURE_3D) ask(GL_TEXTURE_DEPTH);
}

ImageExtent imageExtent(const ObjectQuery& query) {
    const auto dimension = [&](std::size_t question) {
        // A dimension not asked for is 1, but one whose answer was refused is 0 and empties the
        // image. A 1D image of width 64 is thus 64 by 1 by 1.
        return query.wasAsked(question) ? query.sizeOf(question) : 1;
    };
    return withinReach({.width = query.sizeOf(0), .height = dimension(1), .depth = dimension(2)});
}

void askCompressedImageSize(ObjectQuery& query, GLenum target, GLint level) {
    query.ask(single(kGetTexLevelParameteriv), {target, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE});
}

std::size_t compressedImageSize(const ObjectQuery& query) { return query.sizeOf(0); }

void askImagingExtent(OglContext* gc, ObjectQuery& query, ImagingParameterQuery parameters,
                      GLenum target, GLenum widthPname, GLenum heightPname) {
    const SingleOpcode opcode = imagingQuery(gc, parameters.opcode, parameters.vendorCode);
    query.ask(opcode, {target, widthPname});
    // Without this question imageExtent() takes the height as 1.
    if (heightPname != GL_NONE) query.ask(opcode, {target, heightPname});
}

void askTextureFunctionSize(ObjectQuery& query, GLenum target, GLenum pname) {
    query.ask(single(kGetTexParameteriv), {target, pname});
}

std::size_t textureFunctionSize(const ObjectQuery& query, GLenum pname) {
    // A function of 4 points has 8 values, while 4 filter weights are just 4.
    const std::size_t values = pname == GL_TEXTURE_FILTER4_SIZE_SGIS ? 1 : 2;
    return values * query.sizeOf(0);
}

}  // namespace qor
