#pragma once
// A dictionary of records keyed by id that remembers the order in which the
// records were stored: the catalogs and the open character's quests, houses
// and arena entrants. Storing under an id already present replaces that
// record in its old place. The tables number their records from 1, so small
// ids are found through a plain array and only the rare large or negative
// one through a hash map. A dictionary may be filled at its first use
// rather than when its file is read (see defer): start-up then pays for
// the parse alone, and a table no screen opens costs nothing more. Owned by
// the PlayerClass; records are shared so a screen may keep one alive while
// the dictionary is refilled. One thread uses it.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

template <class T>
class IdMap {
public:
    using Ptr = std::shared_ptr<T>;

    // What fills a deferred dictionary: it inserts the records in their order.
    using Fill = std::function<void(IdMap&)>;

    // Runs fill at the dictionary's first use (any look at it or change to
    // it) instead of now, after any fill deferred before. The fill owns what
    // it reads from; clear drops it unrun.
    void defer(Fill fill) {
        if (!pending_) {
            pending_ = std::move(fill);
            return;
        }
        pending_ = [first = std::move(pending_), then = std::move(fill)](IdMap& m) {
            first(m);
            then(m);
        };
    }
    // Whether a deferred fill has yet to run.
    bool deferred() const { return static_cast<bool>(pending_); }

    // Stores the record under id, replacing an earlier record of that id.
    void insert(int id, Ptr record) {
        settle();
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
    void reserve(size_t n) {
        settle();
        items_.reserve(n);
    }
    // The record stored under id, or null.
    T* find(int id) const {
        settle();
        const size_t at = slot(id);
        return at == kNone ? nullptr : items_[at].get();
    }
    // The shared handle of the record under id, or an empty one.
    Ptr findShared(int id) const {
        settle();
        const size_t at = slot(id);
        return at == kNone ? Ptr() : items_[at];
    }
    // Whether a record is stored under id.
    bool contains(int id) const {
        settle();
        return slot(id) != kNone;
    }
    // Number of records.
    size_t size() const {
        settle();
        return items_.size();
    }
    // Whether there are no records.
    bool empty() const {
        settle();
        return items_.empty();
    }
    // Releases every record (and a fill not yet run).
    void clear() {
        pending_ = nullptr;
        items_.clear();
        dense_.clear();
        index_.clear();
    }
    // The records in storing order.
    const std::vector<Ptr>& items() const {
        settle();
        return items_;
    }
    // The first record in storing order (for range loops).
    typename std::vector<Ptr>::const_iterator begin() const { return items().begin(); }
    // Past the last record.
    typename std::vector<Ptr>::const_iterator end() const { return items().end(); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Ids below this are found through the array (at most this many entries).
    static constexpr int kDenseIds = 4096;

    // Runs the deferred fill, once: what looks at the dictionary sees it filled.
    void settle() const {
        if (!pending_) return;
        Fill fill = std::move(pending_);
        pending_ = nullptr;
        fill(const_cast<IdMap&>(*this));
    }

    static bool small(int id) { return id >= 0 && id < kDenseIds; }
    // Where the record of id is in items_, or kNone.
    size_t slot(int id) const {
        if (small(id)) return static_cast<size_t>(id) < dense_.size() ? dense_[static_cast<size_t>(id)] : kNone;
        auto it = index_.find(id);
        return it == index_.end() ? kNone : it->second;
    }

    // Mutable so that a deferred fill may run on the first look through a
    // const reference; what the dictionary holds is the same either way.
    mutable std::vector<Ptr> items_;
    mutable std::vector<size_t> dense_;              // small id -> position in items_, or kNone
    mutable std::unordered_map<int, size_t> index_;  // every other id
    mutable Fill pending_;                           // the deferred fill, not yet run
};
