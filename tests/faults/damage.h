#pragma once

#include <random>

#include "server/wire_bytes.h"

namespace qor::test {

/// Its sequence is the same everywhere, so a seed reproduces a run on any machine.
using Random = std::mt19937;

/// A whole reply that is shorter or longer than `reply`, or has other contents, or all of these. It
/// is never the same, and still a reply as far as X is concerned.
standin::WireBytes damaged(const standin::WireBytes& reply, Random& random);

/// The ways in which the answer to a query of an object's size can be wrong.
enum class SizeDamage {
    kNoValues,        ///< A count of 0.
    kOtherCount,      ///< One value more or one fewer, with data to match.
    kSixteenValues,   ///< 16 values, with data to match.
    kHugeCount,       ///< Far more values than the reply has data for.
    kLengthNotCount,  ///< The right count, with more or less data than it takes.
    kNegative,        ///< One of the sizes below 0.
    kHuge,            ///< One of the sizes far beyond any object's.
    kSmaller,         ///< One of the sizes smaller than the object's, and at least 0.
    kLarger,          ///< One of the sizes a little larger than the object's.
};

inline constexpr SizeDamage kSizeDamages[] = {
    SizeDamage::kNoValues,  SizeDamage::kOtherCount,     SizeDamage::kSixteenValues,
    SizeDamage::kHugeCount, SizeDamage::kLengthNotCount, SizeDamage::kNegative,
    SizeDamage::kHuge,      SizeDamage::kSmaller,        SizeDamage::kLarger};

/// Whether a size damaged in this way still passes for the size of an object, and of one larger
/// than the real one.
constexpr bool mayEnlarge(SizeDamage kind) {
    return kind == SizeDamage::kHuge || kind == SizeDamage::kLarger;
}

const char* nameOf(SizeDamage kind);

/// `reply`, a well-formed answer of one or more sizes, damaged as `kind` says.
standin::WireBytes damagedSize(const standin::WireBytes& reply, SizeDamage kind, Random& random);

}  // namespace qor::test
