#pragma once
// A dictionary of records keyed by id that remembers the order in which the
// records were stored: the catalogs and the open character's quests, houses
// and arena entrants. Storing under an id already present replaces that
// record in its old place. Owned by the PlayerClass; records are shared so a
// screen may keep one alive while the dictionary is refilled.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

template <class T>
class IdMap {
public:
    using Ptr = std::shared_ptr<T>;

    // Stores the record under id, replacing an earlier record of that id.
    void insert(int id, Ptr record) {
        auto it = index_.find(id);
        if (it != index_.end()) {
            items_[it->second] = std::move(record);
            return;
        }
        index_.emplace(id, items_.size());
        items_.push_back(std::move(record));
    }
    // The record stored under id, or null.
    T* find(int id) const {
        auto it = index_.find(id);
        return it == index_.end() ? nullptr : items_[it->second].get();
    }
    // The shared handle of the record under id, or an empty one.
    Ptr findShared(int id) const {
        auto it = index_.find(id);
        return it == index_.end() ? Ptr() : items_[it->second];
    }
    // Whether a record is stored under id.
    bool contains(int id) const { return index_.count(id) != 0; }
    // Number of records.
    size_t size() const { return items_.size(); }
    // Whether there are no records.
    bool empty() const { return items_.empty(); }
    // Releases every record.
    void clear() {
        items_.clear();
        index_.clear();
    }
    // The records in storing order.
    const std::vector<Ptr>& items() const { return items_; }
    // The first record in storing order (for range loops).
    typename std::vector<Ptr>::const_iterator begin() const { return items_.begin(); }
    // Past the last record.
    typename std::vector<Ptr>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Ptr> items_;
    std::unordered_map<int, size_t> index_;
};
