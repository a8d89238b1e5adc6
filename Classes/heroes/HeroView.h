#pragma once
// The hero screen: one owned hero over the whole city, with its grade
// badge, name, type, combat power, seven stars and figure, its six
// equipment slots, five tabs (level, skills, star, the store picker for
// its items, bonds) shown one at a time as child 100, and the release,
// list and close buttons. Here a hero is levelled, starred, taught and
// trained skills, equipped and released: the tabs and the item chooser ask
// and answer through NaptheDelegate, the city's item and skill popups come
// back through the city's router, and HeroGrowth applies the rules. Every
// change is written at once (hero, item and, for a placed hero, character
// files) through the city's save requests. Reports (PopupTag::kHeroScreen, 0)
// when closed or after a release and (kHeroScreen, kHeroScreenToList) for the
// hero list; never removes itself. Held by the city under kHeroScreen from
// its opening until the city
// removes it; it keeps the shown hero's record alive meanwhile.

#include <memory>
#include <optional>
#include <vector>

#include "heroes/HeroGrowth.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class PlayerClass;
struct HeroObject;
struct ItemObject;

class HeroView : public eng::Sprite, public NaptheDelegate {
public:
    static constexpr int kReportCode = PopupTag::kHeroScreen, kToList = PopupTag::kHeroScreenToList;
    static constexpr int kContentTag = ChildTag::kHeroTab, kContentZ = 500, kChooserTag = ChildTag::kItemChooser, kChooserZ = 500;
    static constexpr int kBadgeTag = 11, kNameTag = 12, kTypeTag = 13, kPowerTag = 14, kFirstStarTag = 15;
    static constexpr int kFigureTag = 49, kSlotMenuTag = 221, kMenuTag = 222, kSlotLabelTag = 10;
    static constexpr int kItemTabViewCode = 10000;
    static constexpr int kReleaseText = 121, kListText = 23;
    static constexpr int kSkillBook = 11, kSkillExpItem = 13;
    static constexpr double kFadeSeconds = 0.35;

    enum class Tab { None = -1, Level = 0, Skills, Star, Items, Bonds };

    static eng::RefPtr<HeroView> create();
    bool init();
    const char* typeName() const override { return "HeroView"; }

    // Stores the city's delegate; the tabs, the picker and the chooser get it too.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model and builds the screen (no hero, no tab yet).
    void setPlayer(PlayerClass* player);
    // Shows the owned hero of that instance id and opens the level tab;
    // false (the screen keeps its defaults) when there is none or it has no catalog entry.
    bool setHeroInfoView(int idrd);
    // Turns the buttons, the slots and the open tab on or off.
    void setEnable(bool on);
    bool isEnable() const { return enabled_; }

    // A skills-tab row: the skill popup of a filled slot, the book chooser of an empty learnable one.
    void setSkillSelect(int slot);
    // The skill popup's upgrade: the chooser of skill-experience items for the selected slot.
    void setSkillOpenUp();

    // NaptheDelegate: (0, ItemType) from a tab opens the chooser; (instance id, count) from the chooser applies it.
    void OkNap(int code, int value) override;
    // Shows a child's message in a one-button dialog that turns the screen on again when closed.
    void OpenMess(const char* text) override;
    // The chooser has closed: it goes, the screen comes on.
    void CancelNap() override;

    // Applies a chosen stack by the open tab and its ItemType; anything else changes nothing.
    void setItemSelected(int idrd, int count);
    // The item popup's wear or take-off (ItemAction::kWear).
    void receiveItemEquip(ItemObject* item);
    // After a sale, merge or box from the item tab: the picker lists the store again.
    void receiveItemSell(ItemObject* item, int count);
    void receiveItemGhep(ItemObject* item);
    void receiveItemIdentity(ItemObject* item);
    // The confirmed release: refund, the hero goes, the screen reports (kReportCode, 0).
    void xathaiOk();

    // The buttons' own handlers.
    void menuTabCallback(Tab tab);
    void menuXathaiCallback(eng::MenuItem* sender = nullptr);
    void menuDanhsachCallback(eng::MenuItem* sender = nullptr);
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    void menuItemCallback(eng::MenuItem* sender);

    // The shown hero (null before one is shown).
    HeroObject* hero() const { return hero_.get(); }
    // The open tab and its content (child 100), or None and null.
    Tab openTab() const { return tab_; }
    eng::Node* content() const { return getChildByTag(kContentTag); }
    // The chooser while it is open, or null.
    eng::Node* chooser() const { return getChildByTag(kChooserTag); }
    // Tab button i (the order of Tab), the release, list and close buttons.
    eng::MenuItem* tabButton(Tab tab) const;
    eng::MenuItem* releaseButton() const { return release_; }
    eng::MenuItem* listButton() const { return list_; }
    eng::MenuItem* closeButton() const { return close_; }
    // Equipment slot i (0..5, ItemType i + 1).
    ControlObject* slot(int i) const;
    // The slot selected on the skills tab (0: none).
    int selectedSlot() const { return selectedSlot_; }

private:
    template <class T>
    eng::RefPtr<eng::Node> makeTab();
    void viewHeroUI();
    void viewHeroItem(int index, ItemObject* item);
    void showStars();
    void updateLc();
    void refreshOpenTab();
    void changed(const HeroGrowth::Result& r);
    void saveAll(bool character);
    void receiveUpExp(ItemObject& stack, int n);
    void receiveUpStar(ItemObject& stack, int n);
    void receiveUpSkill(ItemObject& stack, int n);
    void receiveLeanSkill(ItemObject& book);
    void reloadPicker();
    const char* text(int id) const;

    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    std::optional<HeroGrowth> growth_;
    std::shared_ptr<HeroObject> hero_;
    Tab tab_ = Tab::None;
    bool enabled_ = false;
    int selectedSlot_ = 0;
    std::vector<eng::MenuItem*> tabs_;
    std::vector<ControlObject*> slots_;
    eng::Menu* menu_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
    eng::MenuItem* release_ = nullptr;
    eng::MenuItem* list_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};
