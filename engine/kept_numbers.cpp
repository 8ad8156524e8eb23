/*
 * Keeps a fixed-capacity table of text spans with their full values, packed at the front so that
 * count is both its length and the next free slot.
 */
#include "engine/kept_numbers.h"

namespace quillo {

void clearKeptNumbers(KeptNumbers& kept) {
    kept = KeptNumbers{};
}

void keepNumber(KeptNumbers& kept, std::size_t start, std::size_t end, double value) {
    if (kept.count >= kKeptNumberCapacity) return;
    kept.entries[kept.count++] = {static_cast<std::int32_t>(start), static_cast<std::int32_t>(end),
                                  value};
}

void dropKeptNumbersBeyond(KeptNumbers& kept, std::size_t length) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kept.count; ++i) {
        // An end equal to length survives: at length 4, [0, 4) stays and [2, 5) goes.
        if (static_cast<std::size_t>(kept.entries[i].end) <= length) {
            // Packing in place is safe because count never passes i.
            kept.entries[count++] = kept.entries[i];
        }
    }
    // Needs the old count as its bound, so it runs before count is lowered.
    for (std::int32_t i = count; i < kept.count; ++i)
        kept.entries[i] = KeptNumber{};
    kept.count = count;
}

bool findKeptNumber(const KeptNumbers& kept, std::size_t start, std::size_t end, double& value) {
    for (std::int32_t i = 0; i < kept.count; ++i) {
        const KeptNumber& k = kept.entries[i];
        // Both ends must match: "3.33" kept at [0, 4) is not found for [0, 5), once a digit has
        // lengthened it.
        if (static_cast<std::size_t>(k.start) == start && static_cast<std::size_t>(k.end) == end) {
            value = k.value;
            return true;
        }
    }
    return false;
}

}  // namespace quillo
