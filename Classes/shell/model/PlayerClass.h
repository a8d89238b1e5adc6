#pragma once
// The one game model: settings, the five save slots and the open character,
// the text table and the three catalogs, the open character's progress
// records, owned heroes, store and war bag, the values that pass into and
// out of a battle (some reused between screens as selection cells), the
// ranking and campaign lists, the rival names and the cached animation
// names. Created once by the root layer and deleted only with it; scenes and
// popups keep a plain pointer and read and change the members in place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/LazySkeleton.h"
#include "shell/model/ArchiObjectOpen.h"
#include "shell/model/BoardObjectOpen.h"
#include "shell/model/CharObject.h"
#include "shell/model/HeroObject.h"
#include "shell/model/HeroObjectOpen.h"
#include "shell/model/HouseObjectOpen.h"
#include "shell/model/IdMap.h"
#include "shell/model/ItemObject.h"
#include "shell/model/ItemObjectOpen.h"
#include "shell/model/RankObject.h"
#include "shell/model/SkillObject.h"
#include "shell/model/WorldObject.h"

struct BossObject;  // a row of the boss event's damage ranking
namespace pugi {
class xml_document;
struct xml_node_struct;
}

class PlayerClass {
public:
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    // A model with every member at its starting value.
    PlayerClass();

    // Entry textId of the text table, or an empty text (and a log line)
    // for an id outside it; valid until the table is reloaded.
    const char* getText(int textId) const;
    // The same entry in the language not shown (for a text the game
    // recognises in either language), or an empty text.
    const char* getOtherText(int textId) const;

    // Takes entry textId's two texts from its record, where it has one and
    // they were not taken yet (textId within the table).
    void takeText(size_t textId) const;

    // Makes slot the active character and empties everything that belongs
    // to the previous one: owned heroes, store, war bag (and its loaded
    // flag), quests, houses, entrants, worlds and ranking; the ads flag
    // follows the slot's top-up points. The slot-open flag is left alone.
    void beginCharacter(std::shared_ptr<CharObject> slot);

    // The save slot whose id is slotId, or null.
    CharObject* slotById(int slotId) const;

    std::shared_ptr<CharObject> character;  // the open character, one of `slots`
    bool sound = false;
    bool soundeff = false;
    bool autoBattle = false;  // settings key "auto"
    int languge = 0;          // 1 Vietnamese texts, anything else English
    bool slotOpen = false;    // a character is open; its files are written at shutdown
    bool adsOn = false;       // advertisements are shown; never saved
    bool adsRemoved = false;  // the ads-removal package was bought; settings key "noads"
    List<CharObject> slots;
    // One entry of the text table: its record in textDocument, and its
    // text in the shown language and in the other one (texts inside
    // textDocument, or any texts that outlive the model). A text still
    // null is taken from the record at its first lookup (getText,
    // getOtherText): a start walks the table once to check it and finds
    // each record, and reads a record's attributes only when its text is
    // first shown.
    struct TextEntry {
        pugi::xml_node_struct* record = nullptr;
        const char* shown = nullptr;
        const char* other = nullptr;
    };
    // The text table, entry by entry, valid until the table is reloaded.
    mutable std::vector<TextEntry> texts;
    bool textsVietnamese = false;  // which of a record's texts `texts` holds (the language at the load)
    std::shared_ptr<const pugi::xml_document> textDocument;  // holds the table's texts
    IdMap<HeroObjectOpen> heroCatalog;
    IdMap<ItemObjectOpen> itemCatalog;
    IdMap<SkillObject> skillCatalog;
    IdMap<ArchiObjectOpen> quests;
    IdMap<HouseObjectOpen> houses;
    IdMap<BoardObjectOpen> entrants;
    List<HeroObject> heroes;
    List<ItemObject> store;
    bool warBagLoaded = false;
    List<ItemObject> warBag;
    // Battle values, none saved; between battles battleTarget, mapNumber,
    // battleClock and killCount also carry a choice from screen to screen.
    int battleTarget = 0;
    int battleMode = 0;
    int mapNumber = 0;
    int battleClock = 0;
    bool win = false;
    int battleGrade = 0;
    int expTally = 0;
    int goldTally = 0;
    int killCount = 0;
    int enemyCount = 0;
    int damageScore = 0;
    int64_t enemyHp = 0;  // the enemy side's hit points when the battle began
    List<BossObject> bossRanking;
    List<RankObject> ranking;
    List<WorldObject> worlds;
    std::vector<std::string> rivalNames;
    // The skeletal animations listed at start: their asset paths (without
    // ".atlas"/".skb"/".json") and their data at the same places, each read at its
    // first use (null where one does not load). Heroes and monsters by
    // catalog id − 1, then bosses.
    std::vector<std::string> monsterSkeletons;
    std::vector<std::string> bossSkeletons;
    std::vector<eng::LazySkeleton> monsterSkeletonData;
    std::vector<eng::LazySkeleton> bossSkeletonData;
    List<HeroObject> enemyTeam;
    List<ItemObject> battleItems;
};
