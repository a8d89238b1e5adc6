#include "items/ItemProcess.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/Log.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/ItemBoxes.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ItemLists.h"

ItemProcess::ItemProcess(eng::Random& random) : random_(random) {}

ItemObjectOpen* ItemProcess::entryOfStoreItem(ItemObject* item, const char* action) const {
    if (!player_ || !item) return nullptr;
    if (!ItemLists::contains(player_->store, item)) {
        ENG_LOGW("items: %s asked for an item that is not in the store; nothing done", action);
        return nullptr;
    }
    ItemObjectOpen* entry = player_->itemCatalog.find(item->id);
    if (!entry) ENG_LOGW("items: %s: item %d has no catalog entry; nothing done", action, item->id);
    return entry;
}

void ItemProcess::eraseWhenEmpty(ItemObject* item) {
    // Units parked in forge slots keep their stack alive at count 0.
    if (item->count > 0 || item->reserved > 0) return;
    ItemLists::erase(player_->store, item);
}

void ItemProcess::noRoom() {
    if (delegate_) delegate_->openMessage(delegate_->getText(kNoRoomText));
}

int ItemProcess::boxLevel(bool ownLevel, int level, const ItemObjectOpen& picked) {
    int low = picked.lvmin, high = picked.lvmax;
    if (ownLevel && level != 0) low = high = level;
    int range = high - low + 1;
    if (range < 1) {
        ENG_LOGW("items: item %d has the level range %d..%d; using its lowest level", picked.id, low, high);
        range = 1;
    }
    int r = static_cast<int>(random_.uniform() * static_cast<float>(range));
    if (r >= range) r = 0;
    return low + r;
}

bool ItemProcess::receiveItemIdentity(ItemObject* box) {
    ItemObjectOpen* boxEntry = entryOfStoreItem(box, "opening a box");
    if (!boxEntry || !delegate_) return false;
    ItemBoxes::Content content;
    if (!ItemBoxes::content(boxEntry->type, content)) {
        // No contents are known for this type: the box stays as it is.
        ENG_LOGI("items: a box of type %d holds nothing; it stays", boxEntry->type);
        return false;
    }
    if (box->count <= 0) {
        ENG_LOGW("items: box %d has no free unit to open", box->idrd);
        return false;
    }
    const int count = content.countSpan > 1
                          ? 1 + static_cast<int>(static_cast<float>(content.countSpan) * random_.uniform())
                          : 1;
    std::vector<ItemObjectOpen*> candidates;
    for (const auto& e : player_->itemCatalog)
        if (e && e->type >= content.typeLo && e->type <= content.typeHi) candidates.push_back(e.get());
    if (candidates.empty()) {
        ENG_LOGW("items: no catalog entry of types %d..%d for box %d; it stays", content.typeLo, content.typeHi,
                 box->id);
        return false;
    }
    ItemObjectOpen* picked = candidates[static_cast<size_t>(random_.next31()) % candidates.size()];
    if (delegate_->checkCountItem(picked->type, 1, kStoreRoom)) {
        noRoom();
        return false;
    }
    const int level = boxLevel(content.ownLevel, box->lv, *picked);
    // The box may sit anywhere in the store; a new record is appended, so
    // the pointer stays valid (the store holds shared records).
    if (!delegate_->newItem(picked, level, count, 1, 1)) {
        // Nothing was given (no free instance id): the box is not spent for nothing.
        ENG_LOGW("items: box %d gave nothing; it stays", box->idrd);
        return false;
    }
    box->count -= 1;
    eraseWhenEmpty(box);
    return true;
}

bool ItemProcess::receiveItemSell(ItemObject* item, int count) {
    ItemObjectOpen* entry = entryOfStoreItem(item, "a sale");
    if (!entry || !player_->character) return false;
    // Only free units are for sale; parked units and empty stacks are not.
    if (count < 1 || count > item->count) {
        ENG_LOGW("items: selling %d of item %d, which has %d free; nothing sold", count, item->idrd, item->count);
        return false;
    }
    item->count -= count;
    CharObject& c = *player_->character;
    long long gold = static_cast<long long>(c.gold) + static_cast<long long>(entry->pricesell) * count;
    c.gold = static_cast<int>(std::clamp<long long>(gold, INT_MIN, INT_MAX));
    if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    eraseWhenEmpty(item);
    return true;
}

bool ItemProcess::receiveItemGhep(ItemObject* item) {
    ItemObjectOpen* entry = entryOfStoreItem(item, "a merge");
    if (!entry || !delegate_) return false;
    if (!entry->isghep || item->lv >= entry->lvmax || item->count < kMergeUnits) return false;
    // The room check counts the stack itself, even when the merge would use it up.
    if (delegate_->checkCountItem(entry->type, 1, kStoreRoom)) {
        noRoom();
        return false;
    }
    item->count -= kMergeUnits;
    if (!delegate_->newItem(entry, item->lv + 1, 1, 1, 1)) {
        // No new unit came: the four go back rather than vanish.
        item->count += kMergeUnits;
        ENG_LOGW("items: merging item %d gave nothing; its units are kept", item->idrd);
        return false;
    }
    eraseWhenEmpty(item);
    return true;
}
