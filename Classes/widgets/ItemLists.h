#pragma once
// The look-ups and removals the item screens make on the model's item lists
// (the store and the war bag): by instance id, by record, and the erase of a
// record. Stateless; every function is static.

#include "shell/model/PlayerClass.h"

class ItemLists {
public:
    using List = PlayerClass::List<ItemObject>;

    // The first record of the list with the instance id, or null (always for 0).
    static ItemObject* byIdrd(const List& list, int idrd);
    // Whether the record is in the list.
    static bool contains(const List& list, const ItemObject* item);
    // The list's shared handle of the record, or an empty one.
    static std::shared_ptr<ItemObject> handle(const List& list, const ItemObject* item);
    // Takes the record out of the list (absent: nothing).
    static void erase(List& list, const ItemObject* item);
};
