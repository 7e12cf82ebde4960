#include "faults/damage.h"

#include <iterator>

#include "server/protocol.h"

namespace qor::test {
namespace {

using standin::kPacketSize;
using standin::kReplyFieldsSize;
using standin::WireBytes;

constexpr size_t kWord = 4;
constexpr size_t kFirstField = kPacketSize - kReplyFieldsSize;

uint32_t below(size_t limit, Random& random) { return random() % limit; }

size_t dataWords(const WireBytes& reply) { return (reply.size() - kPacketSize) / kWord; }

/// Mostly what breaks a computation of sizes: near misses, and numbers whose multiples wrap.
uint32_t inPlaceOf(uint32_t value, Random& random) {
    const uint32_t power = 1U << below(32, random);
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
    if (dataWords(reply) > 0) reply.resize(kPacketSize + kWord * below(dataWords(reply), random));
}

/// Now and then by more than Xlib reads at a time.
void lengthen(WireBytes& reply, Random& random) {
    appendNoise(reply, 1 + below(below(32, random) == 0 ? 5'000 : 16, random), random);
}

/// Raises counts and sizes, and supplies the data to match: the reply makes sense, but brings more
/// than was asked for.
void inflate(WireBytes& reply, Random& random) {
    for (size_t field = kFirstField; field < kPacketSize; field += kWord) {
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
    reply.set<uint8_t>(1, inPlaceOf(reply.at<uint8_t>(1), random));
}

}  // namespace

WireBytes damaged(const WireBytes& reply, Random& random) {
    constexpr void (*kHarms[])(WireBytes&, Random&) = {truncate,     lengthen,     inflate,
                                                       corruptField, corruptField, corruptData,
                                                       corruptData,  corruptDetail};
    WireBytes result = reply;
    do {
        kHarms[below(std::size(kHarms), random)](result, random);
    } while (result == reply || below(2, random) == 0);
    return result;
}

}  // namespace qor::test
