// Records named by handle, for the drawing objects and contexts a program makes and frees at
// every drawing step: handle values only grow, so the live records stay sorted by making them and
// one is found by a binary search over a short array; a freed record's storage is kept for the
// next one, so that a step that makes and deletes a brush allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename Record>
class HandleTable {
  public:
    // The record of `handle`, or null; it stays where it is until it is erased.
    Record* find(std::uintptr_t handle) const {
        if (!live_.empty() && live_.back().handle == handle) return live_.back().record;
        const auto found = lowerBound(handle);
        return found != live_.end() && found->handle == handle ? found->record : nullptr;
    }

    // Keeps `record` under `handle`, replacing the record it named.
    Record& insert(std::uintptr_t handle, const Record& record) {
        if (Record* known = find(handle)) return *known = record;
        Record* kept = nullptr;
        if (free_.empty()) {
            storage_.push_back(std::make_unique<Record>(record));
            kept = storage_.back().get();
        } else {
            kept = free_.back();
            free_.pop_back();
            *kept = record;
        }
        live_.insert(lowerBound(handle), Entry{handle, kept});
        return *kept;
    }

    void erase(std::uintptr_t handle) {
        const auto found = lowerBound(handle);
        if (found == live_.end() || found->handle != handle) return;
        free_.push_back(found->record);
        live_.erase(found);
    }

  private:
    struct Entry {
        std::uintptr_t handle;
        Record* record;
    };

    typename std::vector<Entry>::const_iterator lowerBound(std::uintptr_t handle) const {
        return std::lower_bound(
            live_.begin(), live_.end(), handle,
            [](const Entry& entry, std::uintptr_t value) { return entry.handle < value; });
    }

    std::vector<Entry> live_;  // sorted by handle
    std::vector<std::unique_ptr<Record>> storage_;
    std::vector<Record*> free_;
};

}  // namespace platform
