#pragma once
// The shop's stock in the item catalogue copy "\belqorin5item.xml", shared
// by every character: each catalogue entry's "countshop", "lvshop" and
// "isshop". The table loader makes the copy from the item table (prices
// rewritten) and reads the stock back with the catalogue at every start;
// the shop writes it in place with every restock and purchase, so a
// restart shows the same stock until its next restock. A copy lost since
// the start is made again as the loader makes it. Stateless; its row is a
// constant.

#include "shell/model/ItemObjectOpen.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class ShopStockFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The stock's attributes, the only ones the shop writes into the copy.
    static const RecordTable<ItemObjectOpen>& fields();
    // Writes every catalogue entry's stock into the copy by "id"; the rest
    // of the copy stays as it is. False when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
