/*
 * Looks up texts by id and empties the model when another character is opened. getText and
 * getOtherText check the id, then takeText fills both languages of that entry from its XML record,
 * so later lookups only return the kept pointers. No text is copied, which is why a returned
 * pointer lasts no longer than the table.
 */
#include "shell/model/PlayerClass.h"

#include <pugixml.hpp>

#include "base/Log.h"

PlayerClass::PlayerClass() { ENG_LOGD("game model created"); }

namespace {

// Whether an attribute's name is "name" (or "nameen" when english).
bool isName(const char* n, bool english) {
    // Testing left to right stops at the closing zero of a shorter name, so nothing past its end
    // is read.
    if (n[0] != 'n' || n[1] != 'a' || n[2] != 'm' || n[3] != 'e') return false;
    return english ? n[4] == 'e' && n[5] == 'n' && n[6] == 0 : n[4] == 0;
}

}  // namespace

void PlayerClass::takeText(size_t textId) const {
    if (textId >= texts.size()) return;
    TextEntry& entry = texts[textId];
    if (entry.shown && entry.other) return;
    const char* vi = "";
    const char* en = "";
    if (entry.record) {
        // A record's text is its first attribute of the language's name, or
        // empty. The table's own layout, "name" then "nameen", is taken as
        // it stands; any other order or set goes by name.
        const pugi::xml_node a(entry.record);
        // pugixml answers a missing attribute with an empty name and value, never null, so records
        // with fewer than two attributes need no check of their own.
        const pugi::xml_attribute first = a.first_attribute();
        const pugi::xml_attribute second = first.next_attribute();
        if (isName(first.name(), false) && isName(second.name(), true)) {
            vi = first.value();
            en = second.value();
        } else {
            vi = a.attribute("name").value();
            en = a.attribute("nameen").value();
        }
    }
    // A side that was already set is kept; only the null one is filled.
    if (!entry.shown) entry.shown = textsVietnamese ? vi : en;
    if (!entry.other) entry.other = textsVietnamese ? en : vi;
}

const char* PlayerClass::getText(int textId) const {
    if (textId < 0 || static_cast<size_t>(textId) >= texts.size()) {
        ENG_LOGW("text id %d is outside the text table (%zu texts)", textId, texts.size());
        return "";
    }
    takeText(static_cast<size_t>(textId));
    return texts[static_cast<size_t>(textId)].shown;
}

const char* PlayerClass::getOtherText(int textId) const {
    if (textId < 0 || static_cast<size_t>(textId) >= texts.size()) return "";
    takeText(static_cast<size_t>(textId));
    return texts[static_cast<size_t>(textId)].other;
}

void PlayerClass::beginCharacter(std::shared_ptr<CharObject> slot) {
    character = std::move(slot);
    // Reads the new character, so it has to follow the move above.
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
