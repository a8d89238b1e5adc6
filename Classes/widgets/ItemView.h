#pragma once
// The item information popup: one owned item with its picture in the
// frame of its star, its name in its star colour, six stars (equipment) or
// its unit count, its selling price, the detail lines of its item type
// and, when the opener asks for them, the action buttons that fit the
// place it was opened from (the view code). Every button answers
// viewItem(action code, item, false), any other touch viewItem(0, null,
// false); each popup answers once. It changes nothing in the model, shows
// at once and never closes itself: the city holds it under city::kItemTag and
// removes it on its next viewItem.

#include <string>
#include <vector>

#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/BackKey.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class WidgetLabel;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;
struct SkillObject;

// One action button of the popup: its caption and the item action code it reports.
struct ItemButton {
    int textId = 0;
    int code = 0;
    bool operator==(const ItemButton&) const = default;
};

class ItemView : public eng::Layer, public BackTarget {
public:
    static constexpr int kListTag = 5;
    static constexpr int kMenuTag = 22;
    // Quantity, price, "makes an item of level", pieces, "hero of grade", "may contain:".
    static constexpr int kCountText = 59, kPriceText = 41, kMakesLevelText = 155, kPiecesText = 156;
    static constexpr int kHeroGradeText = 181, kContainsText = 145;

    // An empty popup.
    static eng::RefPtr<ItemView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "ItemView"; }

    // Stores the delegate (texts and answers).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model (catalogs and store).
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Builds the popup for the item; with showButtons the buttons of the view code.
    // No item or no catalog entry: answers close at once and builds nothing.
    void setItem(ItemObject* item, bool showButtons, int viewCode);

    // The buttons, lowest first, for an item opened from a view code.
    static std::vector<ItemButton> buttonsFor(int viewCode, const ItemObject& item, const ItemObjectOpen& entry);
    // The item catalog entry with the id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;
    // The skill catalog entry with the id, or null.
    SkillObject* getSkillById(int id) const;
    // The first store item with the instance id, or null.
    ItemObject* getItemByIdrd(int idrd) const;

    // Whether the popup has answered (then the opener need not add it).
    bool hasAnswered() const { return answered_; }
    // The panel, or null before setItem built it.
    eng::Sprite* panel() const { return frame_.panel(); }
    // The detail list, or null before setItem built it.
    ListApp* detailList() const { return list_; }
    // The button menu, or null.
    eng::Menu* buttonMenu() const { return menu_; }

    // A touch no button or list took has ended: answers viewItem(0, null, false) once.
    void onTouchesEnded(const std::vector<eng::Touch>& touches) override;
    // The back key: answers as a tap anywhere would.
    bool pressBack() override;

protected:
    ~ItemView() override;

private:
    void addAppItem(ItemObject* item, ItemObjectOpen* entry);
    void addDescription(ItemObjectOpen* entry);
    void addEquipment(ItemObject* item, ItemObjectOpen* entry);
    void addSkillBook(ItemObject* item);
    void addRecipe(ItemObject* item);
    void addGem(ItemObject* item);
    void addBox(ItemObject* item, ItemObjectOpen* entry);
    float openItemType(int kind, int id, int level, float x, float y, eng::Node* parent);
    void answer(int code, ItemObject* item);
    std::string text(int textId) const;

    PopupFrame frame_;
    ItemObject* item_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    WidgetLabel* description_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    bool answered_ = false;
};
