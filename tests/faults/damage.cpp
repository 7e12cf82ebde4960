/*
 * Makes wrong replies out of good ones, for tests of how the library copes with a faulty X server.
 * damaged() applies random harms to a copy of any reply until it differs from the original.
 * damagedSize() instead takes the sizes out of a reply, spoils them or their count in one given
 * way, and builds a new reply around the old header. All choices come from the caller's generator,
 * so adding, dropping or reordering a draw changes what a given seed produces.
 */
#include "faults/damage.h"

#include <iterator>
#include <vector>

#include "server/protocol.h"

namespace qor::test {
namespace {

using standin::kPacketSize;
using standin::kReplyFieldsSize;
using standin::WireBytes;

constexpr size_t kWord = 4;
// The reply's fields fill the end of the fixed packet; data, if any, follows the packet.
constexpr size_t kFirstField = kPacketSize - kReplyFieldsSize;

// From 0 to limit - 1. The limit must not be 0, which is why callers check for missing data first.
uint32_t below(size_t limit, Random& random) { return random() % limit; }

// The reply must hold at least the whole packet, or the unsigned subtraction wraps.
size_t dataWords(const WireBytes& reply) { return (reply.size() - kPacketSize) / kWord; }

/// Mostly what breaks a computation of sizes: near misses, and numbers whose multiples wrap.
uint32_t inPlaceOf(uint32_t value, Random& random) {
    const uint32_t power = 1U << below(32, random);
    // For a value of 4 these include 3, 5 and 0xFFFFFFFC. One may equal the value itself, so a
    // harm can turn out to change nothing. All are computed before one is picked, so each call
    // takes the same number of draws.
    const uint32_t candidates[] = {0,
                                   1,
                                   value - 1,
                                   value + 1,
                                   -value,
                                   value ^ power,
                                   power,
                                   power + 1,
                                   INT32_MAX,
                                   UINT32_MAX,
                                   below(64, random),
                                   static_cast<uint32_t>(random())};
    return candidates[below(std::size(candidates), random)];
}

void corruptWord(WireBytes& reply, size_t offset, Random& random) {
    reply.set(offset, inPlaceOf(reply.at(offset), random));
}

void appendNoise(WireBytes& reply, size_t words, Random& random) {
    while (words-- > 0) reply.u32(random());
}

void truncate(WireBytes& reply, Random& random) {
    // At least one word goes: 6 words become 0 to 5. The packet itself stays whole.
    if (dataWords(reply) > 0) reply.resize(kPacketSize + kWord * below(dataWords(reply), random));
}

/// Now and then by more than Xlib reads at a time.
void lengthen(WireBytes& reply, Random& random) {
    // Usually 1 to 16 words, but once in 32 times up to 5,000.
    appendNoise(reply, 1 + below(below(32, random) == 0 ? 5'000 : 16, random), random);
}

/// Raises counts and sizes, and supplies the data to match: the reply makes sense, but brings more
/// than was asked for.
void inflate(WireBytes& reply, Random& random) {
    for (size_t field = kFirstField; field < kPacketSize; field += kWord) {
        // About every second field grows, by 1 to 40.
        if (below(2, random) == 0) reply.set(field, reply.at(field) + 1 + below(40, random));
    }
    appendNoise(reply, 512, random);
}

void corruptField(WireBytes& reply, Random& random) {
    corruptWord(reply, kFirstField + kWord * below(kReplyFieldsSize / kWord, random), random);
}

void corruptData(WireBytes& reply, Random& random) {
    if (dataWords(reply) == 0) return;
    corruptWord(reply, kPacketSize + kWord * below(dataWords(reply), random), random);
}

/// The byte behind the packet's type, where a few replies have their answer.
void corruptDetail(WireBytes& reply, Random& random) {
    // Only the low byte of the new number is kept, so a change to a higher bit is lost.
    reply.set<uint8_t>(1, inPlaceOf(reply.at<uint8_t>(1), random));
}

constexpr size_t kCountField = kFirstField + kWord;
constexpr size_t kLoneValueField = kCountField + kWord;

// A count of 1 means the value is in the header. Otherwise no more is read than the reply has data
// for, whatever it claims.
std::vector<uint32_t> sizesIn(const WireBytes& reply) {
    const uint32_t count = reply.at(kCountField);
    if (count == 1) return {reply.at(kLoneValueField)};
    std::vector<uint32_t> sizes;
    for (size_t i = 0; i < std::min<size_t>(count, dataWords(reply)); ++i) {
        sizes.push_back(reply.at(kPacketSize + kWord * i));
    }
    return sizes;
}

/// The header of `reply`, lone value included, with another count and `data` behind it.
WireBytes reshaped(const WireBytes& reply, uint32_t count, const std::vector<uint32_t>& data) {
    // Only the packet is copied; the old data is dropped.
    WireBytes result = reply.slice(0, kPacketSize);
    result.set(kCountField, count);
    for (const uint32_t word : data) result.u32(word);
    return result;
}

/// A well-formed reply with these sizes. A lone one travels in the header.
WireBytes withSizes(const WireBytes& reply, const std::vector<uint32_t>& sizes) {
    if (sizes.size() != 1) return reshaped(reply, sizes.size(), sizes);
    return reshaped(reply, 1, {}).set(kLoneValueField, sizes.front());
}

/// `sizes` cut short, or lengthened with numbers in place of the first.
std::vector<uint32_t> resized(std::vector<uint32_t> sizes, size_t count, Random& random) {
    // Without any size to vary, the new numbers are made from 2.
    const uint32_t first = sizes.empty() ? 2 : sizes.front();
    sizes.resize(std::min(sizes.size(), count));
    while (sizes.size() < count) sizes.push_back(inPlaceOf(first, random));
    return sizes;
}

uint32_t oneOf(std::initializer_list<uint32_t> candidates, Random& random) {
    return candidates.begin()[below(candidates.size(), random)];
}

uint32_t changedSize(uint32_t size, SizeDamage kind, Random& random) {
    switch (kind) {
        case SizeDamage::kNegative: return oneOf({UINT32_MAX, -2U, 1U << 31, -size}, random);
        case SizeDamage::kHuge: return oneOf({1U << 16, 1U << 24, 1U << 30, INT32_MAX}, random);
        // Nothing is smaller than 0, and below(0) would divide by zero.
        case SizeDamage::kSmaller: return size > 0 ? below(size, random) : size;
        // For kLarger: 8 becomes 9 to 48.
        default: return size + 1 + below(40, random);
    }
}

}  // namespace

const char* nameOf(SizeDamage kind) {
    // Indexed by the enumerator's value, so the order must be that of SizeDamage.
    constexpr const char* kNames[] = {"no values",    "another count",  "sixteen values",
                                      "a huge count", "a wrong length", "a negative size",
                                      "a huge size",  "a smaller size", "a larger size"};
    return kNames[static_cast<size_t>(kind)];
}

WireBytes damagedSize(const WireBytes& reply, SizeDamage kind, Random& random) {
    std::vector<uint32_t> sizes = sizesIn(reply);
    const size_t count = sizes.size();
    switch (kind) {
        case SizeDamage::kNoValues: return reshaped(reply, 0, {});
        case SizeDamage::kOtherCount: {
            // A count of 0 or 1 can only grow, as one fewer would be no values at all, or wrap. A
            // count of 2 becomes 3 or 1.
            const size_t other = count <= 1 || below(2, random) == 0 ? count + 1 : count - 1;
            return withSizes(reply, resized(sizes, other, random));
        }
        case SizeDamage::kSixteenValues: return reshaped(reply, 16, resized({}, 16, random));
        case SizeDamage::kHugeCount: {
            const uint32_t huge =
                oneOf({1U << 16, 1U << 28, INT32_MAX, 1U << 31, UINT32_MAX}, random);
            // At most 8 words of data, against a count of at least 65,536.
            return reshaped(reply, huge, resized(sizes, below(9, random), random));
        }
        case SizeDamage::kLengthNotCount: {
            // A lone value has no data, and any is too much.
            if (count <= 1) return reshaped(reply, 1, resized({}, 1 + below(4, random), random));
            // Never the right length: for a count of 2 it is 0, 1, or 3 to 6.
            const size_t length =
                below(2, random) == 0 ? below(count, random) : count + 1 + below(4, random);
            return reshaped(reply, count, resized(sizes, length, random));
        }
        default: {
            // Gives the damage something to work on if the reply had no size.
            if (sizes.empty()) sizes.push_back(0);
            uint32_t& victim = sizes[below(sizes.size(), random)];
            victim = changedSize(victim, kind, random);
            return withSizes(reply, sizes);
        }
    }
}

WireBytes damaged(const WireBytes& reply, Random& random) {
    // Listed twice, corruptField and corruptData are each twice as likely as any other harm.
    constexpr void (*kHarms[])(WireBytes&, Random&) = {truncate,     lengthen,     inflate,
                                                       corruptField, corruptField, corruptData,
                                                       corruptData,  corruptDetail};
    WireBytes result = reply;
    // Goes on while nothing has changed, since some harms have no effect on a reply without data,
    // and then adds another harm half of the time.
    do {
        kHarms[below(std::size(kHarms), random)](result, random);
    } while (result == reply || below(2, random) == 0);
    return result;
}

}  // namespace qor::test
