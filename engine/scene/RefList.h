#pragma once
// The engine's retaining list: an ordered list that holds a reference on
// each element, for the game's vectors of rows, cards, units and turns. An
// element stays alive at least as long as it is in the list. A value owned
// by whoever keeps it (a widget, a scene).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "scene/RefPtr.h"

namespace eng {

template <class T>
class RefList {
public:
    using Iterator = typename std::vector<RefPtr<T>>::const_iterator;

    // Appends an element (null is ignored).
    void pushBack(const RefPtr<T>& item) {
        if (item) items_.push_back(item);
    }
    // Inserts an element at a position (clamped to the end).
    void insert(size_t index, const RefPtr<T>& item) {
        if (!item) return;
        items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), item);
    }
    // The element at a position, or null when out of range.
    T* at(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // The position of an element, or -1.
    long indexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<long>(i);
        return -1;
    }
    // Whether the element is in the list.
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    // Removes the first occurrence of an element.
    void erase(const T* item) {
        long i = indexOf(item);
        if (i >= 0) items_.erase(items_.begin() + i);
    }
    // Removes the element at a position (out of range: nothing).
    void eraseAt(size_t index) {
        if (index < items_.size()) items_.erase(items_.begin() + static_cast<long>(index));
    }
    // Drops every element.
    void clear() { items_.clear(); }
    // Number of elements.
    size_t size() const { return items_.size(); }
    // Whether the list is empty.
    bool empty() const { return items_.empty(); }
    Iterator begin() const { return items_.begin(); }
    Iterator end() const { return items_.end(); }

private:
    std::vector<RefPtr<T>> items_;
};

}  // namespace eng
