#include "shell/model/PlayerClass.h"

#include <pugixml.hpp>

#include "base/Log.h"

PlayerClass::PlayerClass() { ENG_LOGD("game model created"); }

const char* PlayerClass::getText(int textId) const {
    if (textId < 0 || static_cast<size_t>(textId) >= texts.size()) {
        ENG_LOGW("text id %d is outside the text table (%zu texts)", textId, texts.size());
        return "";
    }
    return texts[static_cast<size_t>(textId)];
}

const char* PlayerClass::getOtherText(int textId) const {
    if (textId < 0 || static_cast<size_t>(textId) >= otherTexts.size()) return "";
    return otherTexts[static_cast<size_t>(textId)];
}

void PlayerClass::beginCharacter(std::shared_ptr<CharObject> slot) {
    character = std::move(slot);
    adsOn = !adsRemoved && character && character->countnap < 1;
    heroes.clear();
    store.clear();
    quests.clear();
    houses.clear();
    entrants.clear();
    worlds.clear();
    ranking.clear();
    warBag.clear();
    warBagLoaded = false;
}

CharObject* PlayerClass::slotById(int slotId) const {
    for (const auto& s : slots) {
        if (s && s->id == slotId) return s.get();
    }
    return nullptr;
}
