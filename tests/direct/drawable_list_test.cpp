// Which record a search of a display's drawable list finds.

#include <gmock/gmock.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "direct/drawable_list.h"

namespace qor {
namespace {

using testing::ElementsAreArray;

// isDrawableGone gets no pointer to the list under test, so the answer is kept in this shared set.
// The DrawableList constructor fills it and the destructor empties it. Two lists must not live at
// once, since both would number their drawables from 1.
std::set<const CoreDrawable*> goneDrawables;

bool isDrawableGone(CoreDrawable* drawable, unsigned) { return goneDrawables.contains(drawable); }

// Has nothing to release, because the core drawables are made-up addresses.
void destroyDrawable(CoreDrawable*, CoreScreen*) {}

struct Entry {
    XID xid;
    bool gone;
};

/// A display whose list holds one record for each entry, the first at the head.
class DrawableList {
public:
    explicit DrawableList(const std::vector<Entry>& entries) {
        screen_.isDrawableGone = isDrawableGone;
        screen_.destroyDrawable = destroyDrawable;
        // Points at the pointer to fill next: first the head, then the `next` of the newest
        // record. Order is kept without a special case for an empty list, and calloc's zeros end
        // the chain.
        GlxDrawable** link = &display_.drawableList;
        for (const Entry& entry : entries) {
            auto* record = static_cast<GlxDrawable*>(std::calloc(1, sizeof(GlxDrawable)));
            record->xid = entry.xid;
            record->screenRecord = &screen_;
            // Position 0 gives address 1, position 1 gives 2, and so on. Distinct addresses let
            // one of two records with the same XID be gone while the other is not.
            record->coreDrawable = reinterpret_cast<CoreDrawable*>(records_.size() + 1);
            record->list = &display_.drawableList;
            if (entry.gone) goneDrawables.insert(record->coreDrawable);
            records_.push_back(record);
            *link = record;
            link = &record->next;
        }
    }

    ~DrawableList() {
        freeAllDrawables(display_);
        goneDrawables.clear();
    }

    GlxDisplayPrivate& display() { return display_; }

    /// The position that `record` had, or -1 for none.
    int indexOf(const GlxDrawable* record) const {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            // Compares addresses without following them, because records_ still holds those of
            // records that a search has swept out.
            if (records_[i] == record) return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<int> remaining() const {
        std::vector<int> indices;
        for (const GlxDrawable& record : LinkedList(display_.drawableList)) {
            indices.push_back(indexOf(&record));
        }
        return indices;
    }

private:
    GlxScreenRecord screen_{};
    GlxDisplayPrivate display_{};
    std::vector<GlxDrawable*> records_;
};

TEST(DrawableListSearch, TheLastRecordOfTheDrawableCountsEvenWhenItIsSweptOut) {
    constexpr XID kSought = 5;
    constexpr XID kOther = 7;
    // `found` is the position that the sweeping search returns, and `remaining` what it leaves in
    // the list. In the third case the last match, at 1, is swept out; the answer is then none,
    // although record 0 has the same XID and stays.
    const struct {
        std::vector<Entry> list;
        int found;
        std::vector<int> remaining;
    } cases[] = {
        {{{kSought, false}, {kSought, false}}, 1, {0, 1}},
        {{{kOther, false}, {kSought, false}, {kOther, false}}, 1, {0, 1, 2}},
        {{{kSought, false}, {kSought, true}}, -1, {0}},
        {{{kSought, true}, {kSought, false}}, 1, {1}},
        {{{kSought, false}, {kOther, true}}, 0, {0}},
        {{{kSought, true}}, -1, {}},
    };
    for (const auto& [entries, found, remaining] : cases) {
        SCOPED_TRACE(testing::PrintToString(remaining));
        DrawableList list(entries);
        int lastOfSought = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].xid == kSought) lastOfSought = static_cast<int>(i);
        }
        // Has to come before the sweeping search, which may take records out of the list.
        EXPECT_EQ(list.indexOf(lookUpDrawable(list.display(), kSought)), lastOfSought)
            << "without a sweep";
        EXPECT_EQ(list.indexOf(cglxdFindGlxDrawable(list.display(), kSought, 0)), found);
        EXPECT_THAT(list.remaining(), ElementsAreArray(remaining));
    }
}

}  // namespace
}  // namespace qor
