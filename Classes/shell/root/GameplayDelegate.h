#pragma once
// The root layer's service to every scene: texts, the experience curve,
// touch scaling, sounds, making owned heroes and items, the room checks,
// the saves of the save store (one per kind of file of SavedFiles, each
// telling the player when it failed), the scene switch, quest completion,
// the toast and the platform door of the game services. Implemented by the root layer, which outlives every scene;
// scenes keep a plain pointer.

#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "shell/save/ArenaFile.h"
#include "shell/save/HeroFile.h"
#include "shell/save/HouseFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/QuestFile.h"
#include "shell/root/PlatformDoor.h"
#include "shell/save/SavedFiles.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/WarBagFile.h"

class PlayerClass;
struct CharObject;
struct HeroObject;
struct HeroObjectOpen;
struct ItemObject;
struct ItemObjectOpen;
struct RankObject;

class GameplayDelegate {
public:
    // The experience for the next level: level·(level+1)·30 + 200.
    virtual int getExp(int level) = 0;
    // Entry textId of the text table; valid until the table is reloaded.
    virtual const char* getText(int textId) = 0;
    // A point in window pixels turned into the 800 by 480 design space.
    virtual eng::Vec2 getPointScale(eng::Vec2 point) = 0;
    // Plays the effect once when the sound-effects setting is on.
    virtual void openSound(const char* effectFile) = 0;
    // A new owned hero appended to the owned heroes, or null.
    virtual HeroObject* newHero(HeroObjectOpen* entry) = 0;
    // The new or stacked owned item in the store (level 0 = random), or null;
    // shows the item-received toast numbered index of total.
    virtual ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) = 0;
    // True when the store has no room for `needed` more records of the type's group.
    virtual bool checkCountItem(int itemType, int needed, int capacity) = 0;
    // True when the owned heroes have no room for `needed` more.
    virtual bool checkCountHero(int needed, int capacity) = 0;
    // Writes the model's file of a kind; false when it could not be written:
    // the model keeps everything, the reason is logged and the player sees a toast.
    virtual bool save(SaveKind kind) = 0;
    // Writes every kind saved when the character closes, all or nothing;
    // false (logged, the toast) when they could not be written.
    virtual bool saveOnClose() = 0;
    // Opens one step of the game: the saves until its end are written all
    // or nothing (see SaveStep, which pairs the two calls).
    virtual void beginSaveStep() {}
    // Ends the step opened last; false (logged, the toast) when its files could not be written.
    virtual bool endSaveStep() { return true; }
    // The saves by kind (see save).
    bool saveConfig() { return save(SettingsFile::kFile); }
    bool saveData() { return save(SlotsFile::kFile); }
    bool saveHeroOpen() { return save(HeroFile::kFile); }
    bool saveItemOpen() { return save(ItemFile::kFile); }
    bool saveArchiOpen() { return save(QuestFile::kFile); }
    bool saveHouseOpen() { return save(HouseFile::kFile); }
    bool saveBoardOpen() { return save(ArenaFile::kFile); }
    // The war bag, once it was loaded (before that nothing is written, which succeeds).
    bool saveItemIn() { return save(WarBagFile::kFile); }
    // Writes the ranking file from a ranking list (see save).
    virtual bool saveRank(std::vector<std::shared_ptr<RankObject>>& ranking) = 0;
    // Reads the open character's war-bag file into the war bag, once per character start.
    virtual void loadItemIn() = 0;
    // Creates and adds the root scene of that model number.
    virtual void addModel(int model, int argument) = 0;
    // Whether addModel would show a scene for that model number; callers
    // that leave their own scene ask first, so the window never goes blank.
    virtual bool hasModel(int model) const {
        (void)model;
        return true;
    }
    // Removes the root scene of that model number; the flags mean nothing.
    virtual void removeModel(int model, bool flagA, bool flagB) = 0;
    // The formation scene reports a change of combat power (old, new) here;
    // the city redraws its own, so the root layer does nothing with it.
    virtual void displayLucchien(int before, int after) = 0;
    // Completes the quest once: its id when it did, else 0.
    virtual int checkArchi(int questId) = 0;
    // The four-second toast.
    virtual void openMessage(const char* text) = 0;
    // The door to the app's platform part, from the game services.
    virtual PlatformDoor& platform() { return PlatformDoor::none(); }

protected:
    ~GameplayDelegate() = default;
};
