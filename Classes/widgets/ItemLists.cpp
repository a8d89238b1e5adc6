/*
 * Searches item lists by instance id or by address, so two records with equal contents still count
 * as different ones.
 */
#include "widgets/ItemLists.h"

#include <algorithm>

ItemObject* ItemLists::byIdrd(const List& list, int idrd) {
    if (idrd == 0) return nullptr;
    for (const auto& item : list)
        if (item && item->idrd == idrd) return item.get();
    return nullptr;
}

bool ItemLists::contains(const List& list, const ItemObject* item) { return handle(list, item) != nullptr; }

std::shared_ptr<ItemObject> ItemLists::handle(const List& list, const ItemObject* item) {
    // Without this test a null item would match an empty handle in the list.
    if (!item) return nullptr;
    for (const auto& p : list)
        if (p.get() == item) return p;
    return nullptr;
}

void ItemLists::erase(List& list, const ItemObject* item) {
    // Dropping the last handle destroys the record, so take one with handle first if it is still
    // needed.
    list.erase(std::remove_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; }),
               list.end());
}
