/*
 * Loads the open character's war bag on demand and writes it back, with the loaded flag tying the
 * two together.
 */
#include "shell/save/WarBagFile.h"

#include "shell/save/ItemFile.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/RecordFile.h"
#include "shell/codes/SaveRequest.h"

const SavedFile WarBagFile::kFile = {
    "iteminbag", true, nullptr, SaveRequest::kWarBag, true, ReadAt::Asked, &WarBagFile::read, &WarBagFile::write,
};

bool WarBagFile::read(SaveStore& store, PlayerClass& player) {
    // Reading again would bring back the file's contents over changes made to the bag in memory
    // since.
    if (player.warBagLoaded) return true;
    const CharObject* c = store.openSlot(player, "war-bag file");
    if (!c) return false;
    const bool whole = RecordFile<ItemObject>::read(store, store.pathOf(kFile, c->id), ItemFile::fields(), player.warBag);
    // Set even when the file was damaged, so that later saves write the bag instead of skipping
    // it.
    player.warBagLoaded = true;
    return whole;
}

bool WarBagFile::write(SaveStore& store, const PlayerClass& player) {
    if (!player.warBagLoaded) return true;  // the file was never read: keep it as it is
    const CharObject* c = store.openSlot(player, "war-bag file");
    if (!c) return store.failInStep();
    return RecordFile<ItemObject>::write(store, store.pathOf(kFile, c->id), ItemFile::fields(), player.warBag);
}
