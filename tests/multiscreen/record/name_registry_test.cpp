/*
 * Checks a linked list of used object names, stored as ranges, against the ranges it ought to
 * hold. A table fixes where new blocks of names are placed, and a random run marks and deletes
 * names in the list and in a plain set alike, comparing the two after each step. Comparing whole
 * vectors of ranges also demands that the list be in rising order and that adjoining ranges be
 * merged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "multiscreen/record/name_registry.h"

namespace qor {
namespace {

/// First and last name of each range.
using Ranges = std::vector<std::pair<GLuint, GLuint>>;

// Owns the list behind head: the constructor marks the given ranges as used, and the destructor
// clears whatever is left of them.
struct Registry {
    explicit Registry(const Ranges& ranges = {}) {
        for (const auto& [first, last] : ranges)
            xiMarkIdUsed(head, first, GLsizei(last - first + 1));
    }
    ~Registry() { clearRegistry(head); }

    Ranges ranges() const {
        Ranges all;
        for (const XiIdRange* range = head; range; range = range->next) {
            all.emplace_back(range->first, range->first + range->count - 1);
        }
        return all;
    }

    XiIdRange* head = nullptr;
};

Ranges rangesOf(const std::set<GLuint>& names) {
    Ranges all;
    for (const GLuint name : names) {
        // Relies on the set's rising order: a name that does not follow the last one opens a new
        // range. {1, 2, 3, 7} gives {1, 3} and {7, 7}.
        if (all.empty() || all.back().second + 1 != name) all.emplace_back(name, name);
        all.back().second = name;
    }
    return all;
}

TEST(NameRegistry, GeneratesTheFirstBlockThatFitsBehindTheFirstRange) {
    // Between {1, 5} and {9, 10} three names fit, which joins it all into {1, 10}; four do not and
    // go to 11. Names below the first range stay unused, as with {100, 100}. A block that would
    // pass INT_MAX yields 0 and changes nothing, as does a count of 0 or less.
    const struct {
        Ranges before;
        GLsizei n;
        GLuint first;
        Ranges after;
    } cases[] = {
        {{}, 3, 1, {{1, 3}}},
        {{{1, 5}, {9, 10}}, 3, 6, {{1, 10}}},
        {{{1, 5}, {9, 10}}, 4, 11, {{1, 5}, {9, 14}}},
        {{{100, 100}}, 2, 101, {{100, 102}}},
        {{{1, INT_MAX - 1}}, 1, INT_MAX, {{1, INT_MAX}}},
        {{{1, INT_MAX - 1}}, 2, 0, {{1, INT_MAX - 1}}},
        {{}, 0, 0, {}},
        {{}, -1, 0, {}},
    };
    for (const auto& c : cases) {
        Registry registry(c.before);
        EXPECT_EQ(xiGenerateIds(registry.head, c.n), c.first);
        EXPECT_EQ(registry.ranges(), c.after);
    }
}

TEST(NameRegistry, AgreesWithASetAtBothEndsOfTheNames) {
    constexpr GLuint kSpan = 40;
    std::mt19937 random(1);
    // The names run from 0 to 39, then from UINT_MAX - 39 to UINT_MAX.
    for (const GLuint lowest : {0U, UINT_MAX - kSpan + 1}) {
        Registry registry;
        std::set<GLuint> model;
        for (int step = 0; step < 2000; ++step) {
            const GLuint first = lowest + random() % kSpan;
            // Runs from -1 to 8, so that empty and negative counts occur too.
            const auto n = static_cast<GLsizei>(random() % 10) - 1;
            const bool marks = random() % 2 == 0;
            (marks ? xiMarkIdUsed : xiDeleteIdsFrList)(registry.head, first, n);
            // Counts in 64 bits, since a GLuint would wrap past UINT_MAX. Names beyond that are
            // cut off.
            for (int64_t name = first; name < int64_t{first} + n && name <= UINT_MAX; ++name) {
                if (!marks) model.erase(name);
                // Marking from 0 marks nothing, not even the names after it, whereas deleting 3
                // names from 0 does remove 1 and 2.
                if (marks && first != 0) model.insert(name);
            }
            ASSERT_EQ(registry.ranges(), rangesOf(model)) << "step " << step;
            const GLuint probe = lowest + random() % kSpan;
            ASSERT_EQ(xiIsIdDefined(registry.head, probe), model.contains(probe));
        }
    }
}

}  // namespace
}  // namespace qor
