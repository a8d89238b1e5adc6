#pragma once
// The character-slot scene (ModelNumber::kCharacterSlots): the five save slots in a row
// (the first with the highest level preselected), the chosen character's
// name, level, combat power, slot hero with its figure, type badge and type
// text, its five team heroes as rings and its four manual levels; start,
// music and close buttons; the back key returns to the title. The start
// button opens the chosen character (its files read or made, a new one
// given its first hero and eight starting items) and switches to the city,
// once the character closed last is on disk (a spinner shows the saving
// until then).
// The type badge opens the element chart, which answers as NaptheDelegate.
// Made by the root layer's factory for its model number and held by the root layer
// until the switch to the title or the city. It keeps no model of its own:
// the selection is the model's active character.

#include <chrono>
#include <vector>

#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/GameLayer.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/NaptheDelegate.h"
#include "widgets/ControlObject.h"

class SaveStore;
struct CharObject;

class createchar : public GameLayer, public NaptheDelegate {
public:
    static constexpr int kModel = ModelNumber::kCharacterSlots;
    // The toast telling that a damaged save file was kept aside.
    static constexpr int kDamagedFileText = 254;
    static constexpr int kRebuiltSlotText = 270;
    static constexpr int kBackgroundTag = 30;
    static constexpr int kTitleTag = 5;
    static constexpr int kMenuTag = 6, kMenuZ = 100;
    static constexpr int kSlotMenuTag = 21, kRingMenuTag = 22, kManualMenuTag = 23;
    static constexpr int kBadgeMenuTag = 24;
    static constexpr int kNameTag = 31, kLevelTag = 32, kPowerTag = 33, kBadgeTag = 34, kTypeTextTag = 35,
                         kHeroNameTag = 36, kFigureTag = 49;
    // The width a slot hero's name may take: from its left edge to the music button.
    static constexpr float kHeroNameRoom = 186;
    static constexpr int kInfoZ = 110, kFigureZ = 90;
    static constexpr int kPopupTag = ChildTag::kSlotsPopup, kPopupZ = 500;
    static constexpr int kLabelTag = 1;
    // The spinner shown while the character closed last is still being saved.
    static constexpr int kSavingTag = 2001;
    static constexpr const char* kSavingKey = "saving";
    // How many frames the spinner shows before the rest of the saving is
    // waited for where frames run far ahead of the clock on the wall (a
    // headless run: no one watches it, and its scripts must not depend on
    // the disk's speed). Frames that keep the wall's pace, the ones a
    // player sees, never wait for the disk.
    static constexpr int kSavingFrames = 30;
    static constexpr int kSlots = 5, kRings = 5, kManuals = 4;
    static constexpr int kStartHeroPlace = 5;
    static constexpr int kDefaultNameText = 5;
    static constexpr float kMusicVolume = 0.7f;
    static constexpr const char* kMusic = "sound/bg.mp3";
    static constexpr const char* kClick = "sound/click.ogg";

    // The scene on the services (the music) and the save store (the character files).
    static eng::RefPtr<createchar> create(const GameServices& services, SaveStore& store);
    // Initialises it: the layer and the back key.
    bool init(const GameServices& services, SaveStore& store);
    const char* typeName() const override { return "createchar"; }

    // Keeps the model, builds the scene and preselects a slot.
    void setPlayer(PlayerClass* player) override;
    // Turns the back key and the start, slot, ring and badge menus on or off.
    void setEnable(bool on);
    // Builds the slot buttons, rings, manual buttons and labels.
    void iniUI();
    // Makes slot n (1..5) the active character and shows it.
    void updateUI(int slot);

    // A slot button tapped: it becomes the selection.
    void createcharHeroCallback(eng::MenuItem* sender);
    // A team ring tapped: toasts the hero's name.
    void menuHeroCallback(eng::MenuItem* sender);
    // A manual button tapped (they stay disabled): the click only.
    void menuBikipCallback(eng::MenuItem* sender);
    // Start: opens the chosen character and switches to the city.
    void createcharStartCallback(eng::MenuItem* sender);
    // Music on or off, saved at once.
    void createcharSoundCallback(eng::MenuItem* sender);
    // Close and back key: to the title.
    void createcharCloseCallback(eng::MenuItem* sender);
    // The type badge tapped: opens the element chart marking the slot hero's type.
    void menuGuideCallback(eng::MenuItem* sender);

    // OkNap(0, type) opens the element chart marking that type; any other answer closes it.
    void OkNap(int code, int value) override;
    // Shows a toast.
    void OpenMess(const char* text) override;
    // The element chart closed.
    void CancelNap() override;

    // The rows (for tests): slot buttons, team rings, manual buttons.
    const std::vector<ControlObject*>& slotButtons() const { return slots_; }
    const std::vector<ControlObject*>& rings() const { return rings_; }
    const std::vector<ControlObject*>& manuals() const { return manuals_; }
    // The start, music and type-badge buttons.
    eng::MenuItem* startButton() const { return start_; }
    eng::MenuItem* soundButton() const { return sound_; }
    eng::MenuItem* badgeButton() const { return badge_; }

protected:
    ~createchar() override;
    void onKeyReleased(eng::Key k) override;

private:
    // Puts the text into the label with the label's left edge at x; with a
    // room above 0 the label shrinks to be no wider than that.
    void setLeft(int tag, const std::string& text, float x, float room = 0);
    static void setOverlay(ControlObject* b, const std::string& frame);
    // Opens the active character once the one closed last is on disk.
    void startWhenSaved();
    // Shows or removes the saving spinner.
    void showSaving(bool on);
    // The opening of the active character's files and goods.
    void openCharacter();
    void startingGoods(CharObject& c);
    void tellDamaged(bool filesOk);

    const GameServices* services_ = nullptr;
    SaveStore* store_ = nullptr;
    std::vector<ControlObject*> slots_;
    std::vector<ControlObject*> rings_;
    std::vector<ControlObject*> manuals_;
    std::vector<eng::Menu*> menus_;
    eng::MenuItem* start_ = nullptr;
    eng::MenuItem* sound_ = nullptr;
    eng::MenuItem* badge_ = nullptr;
    bool starting_ = false;
    bool enabled_ = true;  // the scene's own controls and back key
    int savingFrames_ = 0;
    std::chrono::steady_clock::time_point savingSince_;
};
