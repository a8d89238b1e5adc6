#pragma once
// A dictionary of records keyed by id that remembers the order in which the
// records were stored: the catalogs and the open character's quests, houses
// and arena entrants. Storing under an id already present replaces that
// record in its old place. The tables number their records from 1, so small
// ids are found through a plain array and only the rare large or negative
// one through a hash map. Owned by the PlayerClass; records are shared so a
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
        const size_t at = slot(id);
        if (at != kNone) {
            items_[at] = std::move(record);
            return;
        }
        if (small(id)) {
            if (static_cast<size_t>(id) >= dense_.size()) dense_.resize(static_cast<size_t>(id) + 1, kNone);
            dense_[static_cast<size_t>(id)] = items_.size();
        } else {
            index_.emplace(id, items_.size());
        }
        items_.push_back(std::move(record));
    }
    // Makes room for n records without growing on the way.
    void reserve(size_t n) { items_.reserve(n); }
    // The record stored under id, or null.
    T* find(int id) const {
        const size_t at = slot(id);
        return at == kNone ? nullptr : items_[at].get();
    }
    // The shared handle of the record under id, or an empty one.
    Ptr findShared(int id) const {
        const size_t at = slot(id);
        return at == kNone ? Ptr() : items_[at];
    }
    // Whether a record is stored under id.
    bool contains(int id) const { return slot(id) != kNone; }
    // Number of records.
    size_t size() const { return items_.size(); }
    // Whether there are no records.
    bool empty() const { return items_.empty(); }
    // Releases every record.
    void clear() {
        items_.clear();
        dense_.clear();
        index_.clear();
    }
    // The records in storing order.
    const std::vector<Ptr>& items() const { return items_; }
    // The first record in storing order (for range loops).
    typename std::vector<Ptr>::const_iterator begin() const { return items_.begin(); }
    // Past the last record.
    typename std::vector<Ptr>::const_iterator end() const { return items_.end(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Ids below this are found through the array (at most this many entries).
    static constexpr int kDenseIds = 4096;

    static bool small(int id) { return id >= 0 && id < kDenseIds; }
    // Where the record of id is in items_, or kNone.
    size_t slot(int id) const {
        if (small(id)) return static_cast<size_t>(id) < dense_.size() ? dense_[static_cast<size_t>(id)] : kNone;
        auto it = index_.find(id);
        return it == index_.end() ? kNone : it->second;
    }

    std::vector<Ptr> items_;
    std::vector<size_t> dense_;                 // small id -> position in items_, or kNone
    std::unordered_map<int, size_t> index_;     // every other id
};
