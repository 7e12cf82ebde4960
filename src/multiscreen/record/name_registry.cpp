/*
 * Keeps a set of names as a linked list of ranges, sorted by first name, with at least one free
 * name between neighbours. Marking merges ranges that touch or overlap, while deleting trims,
 * splits or removes them. Lookups rely on the order to stop early. Ranges are allocated singly and
 * freed in removeAt().
 */
#include "multiscreen/record/name_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/heap.h"

namespace qor {
namespace {

// Ends are one past the last name, and 64 bits wide so that no sum wraps.
constexpr uint64_t kEndOfNames = uint64_t{1} << 32;
constexpr uint64_t kEndOfGeneratedNames = uint64_t{1} << 31;

uint64_t endOf(const XiIdRange& range) { return uint64_t{range.first} + range.count; }

void setBounds(XiIdRange& range, uint64_t first, uint64_t end) {
    range.first = static_cast<uint32_t>(first);
    range.count = static_cast<uint32_t>(end - first);
}

bool insertAt(XiIdRange*& link, uint64_t first, uint64_t end) {
    XiIdRange* range = allocate<XiIdRange>().release();
    if (!range) return false;
    setBounds(*range, first, end);
    range->next = link;
    link = range;
    return true;
}

void removeAt(XiIdRange*& link) {
    XiIdRange* range = link;
    link = range->next;
    std::free(range);
}

bool mark(XiIdRange*& registry, uint64_t first, uint64_t end) {
    XiIdRange** link = &registry;
    while (*link && endOf(**link) < first) link = &(*link)->next;
    if (!*link || (*link)->first > end) return insertAt(*link, first, end);

    // This range overlaps or touches the new names. Holding 1 to 3, whose end is 4, and marking 4
    // and 5 gives the single range 1 to 5.
    XiIdRange& range = **link;
    end = std::max(end, endOf(range));
    while (range.next && range.next->first <= end) {
        end = std::max(end, endOf(*range.next));
        removeAt(range.next);
    }
    setBounds(range, std::min<uint64_t>(first, range.first), end);
    return true;
}

}  // namespace

GLuint xiGenerateIds(XiIdRange*& registry, GLsizei n) {
    if (n <= 0) return 0;
    uint64_t first = registry ? registry->first : 1;
    // Moves behind each range that leaves too small a gap. With 1 to 3 and 6 to 9 taken, n = 2
    // gives 4 and n = 3 gives 10.
    for (const XiIdRange* range = registry; range && range->first < first + n;
         range = range->next) {
        first = endOf(*range);
    }
    const bool found = first + n <= kEndOfGeneratedNames && mark(registry, first, first + n);
    return found ? static_cast<GLuint>(first) : 0;
}

void xiMarkIdUsed(XiIdRange*& registry, GLuint first, GLsizei n) {
    if (first != 0 && n > 0) mark(registry, first, std::min(uint64_t{first} + n, kEndOfNames));
}

bool xiIsIdDefined(const XiIdRange* registry, GLuint name) {
    for (const XiIdRange* range = registry; range && range->first <= name; range = range->next) {
        if (name < endOf(*range)) return true;
    }
    return false;
}

void xiDeleteIdsFrList(XiIdRange*& registry, GLuint first, GLsizei n) {
    if (n <= 0) return;
    const uint64_t end = uint64_t{first} + n;
    XiIdRange** link = &registry;
    while (*link && (*link)->first < end) {
        XiIdRange& range = **link;
        const uint64_t rangeEnd = endOf(range);
        if (range.first < first) {
            // Deleting 4 to 6 from 1 to 10 leaves 1 to 3 here and puts 7 to 10 behind it. Without
            // memory for that second piece, its names drop out of the registry.
            if (rangeEnd > end) insertAt(range.next, end, rangeEnd);
            setBounds(range, range.first, std::min<uint64_t>(rangeEnd, first));
            link = &range.next;
        } else if (rangeEnd > end) {
            setBounds(range, end, rangeEnd);
        } else {
            // Afterwards link already leads to the following range, so it must not advance.
            removeAt(*link);
        }
    }
}

void clearRegistry(XiIdRange*& registry) {
    while (registry) removeAt(registry);
}

}  // namespace qor
