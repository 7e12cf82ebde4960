#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "threads/thread.h"

namespace qor {

/// Hands out distinct thread ids, each in the least crowded hash slot other than slot 0.
/// The caller does the locking.
class ThreadIdPool {
public:
    thread_t take() {
        const auto slot = std::min_element(slots_.begin() + 1, slots_.end(), lessCrowded);
        ++slot->holders;
        return slot->issued++ * kThreadSlotCount + static_cast<thread_t>(slot - slots_.begin());
    }

    void giveBack(thread_t id) {
        Slot& slot = slots_[id % kThreadSlotCount];
        if (--slot.holders == 0) slot.issued = 0;
    }

private:
    struct Slot {
        uint32_t holders;
        uint32_t issued;  ///< Ids given out since the slot was last empty.
    };

    static bool lessCrowded(const Slot& a, const Slot& b) { return a.holders < b.holders; }

    std::array<Slot, kThreadSlotCount> slots_{};
};

}  // namespace qor
