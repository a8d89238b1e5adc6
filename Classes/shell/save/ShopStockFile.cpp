/*
 * Writes the shop's stock from the item catalogue in memory into the store's copy of the item
 * table, and leaves reading to the table loader, which is why the row has no read function.
 */
#include "shell/save/ShopStockFile.h"

#include "shell/rules/LoadClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStore.h"

// Read with the catalogue by the table loader, never on its own.
const SavedFile ShopStockFile::kFile = {
    "item", false, LoadClass::kItemTable, SaveRequest::kShopStock, false, ReadAt::Asked, nullptr,
    &ShopStockFile::write,
};

const RecordTable<ItemObjectOpen>& ShopStockFile::fields() {
    using T = RecordTable<ItemObjectOpen>;
    static const T table{
        T::integer("countshop", &ItemObjectOpen::countshop, sat::kAmount),
        T::integer("lvshop", &ItemObjectOpen::lvshop, sat::kLevel),
        T::flag("isshop", &ItemObjectOpen::isshop),
    };
    return table;
}

bool ShopStockFile::write(SaveStore& store, const PlayerClass& player) {
    const std::string path = store.pathOf(kFile);
    pugi::xml_document* doc = store.openCopy(path, kFile.templateName, &LoadClass::rewritePrices);
    if (!doc) return store.failInStep();
    for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a")) {
        // A record without an id is looked up as 0, and one that matches no catalogue entry keeps
        // its attributes unchanged.
        if (const ItemObjectOpen* entry = player.itemCatalog.find(a.attribute("id").as_int(0)))
            fields().update(a, *entry);
    }
    // Committed once after the loop, so one write carries the stock of all matched entries.
    return store.commit(path, *doc);
}
