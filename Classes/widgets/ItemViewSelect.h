#pragma once
// The item chooser: a small popup that lists up to ten stacks of one
// ItemType from the store, preselects the first, lets the player set a count
// of units from it with "+" and "-" (a skill book is always one) and hands
// the choice back to the popup that asked. The protocol runs over the
// asker's NaptheDelegate: the asker opens it (after OkNap(0, ItemType) to
// itself) as its child under ChildTag::kItemChooser; OK answers OkNap(instance id, count)
// at once, or CancelNap() when nothing could be chosen; the close button
// answers CancelNap() at the end of its closing. The chooser never closes
// itself on OK and changes nothing: the asker removes it and spends the
// units. It keeps a pointer to the chosen stack, which nothing else changes
// while it is open.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;

class ItemViewSelect : public eng::Sprite {
public:
    static constexpr int kTag = ChildTag::kItemChooser, kZ = 500;
    static constexpr int kSlotCount = 10, kPerRow = 5;
    static constexpr int kMenuTag = 222, kSlotMenuTag = 22;
    static constexpr int kCountTag = 77, kValueTag = 78, kHintTag = 2;
    static constexpr int kTitleText = 13, kOkText = 175, kNothingText = 173, kHintText = 174;
    static constexpr int kValueText = 171, kSkillText = 10;
    static constexpr int kSkillBook = 11;
    static constexpr int kGuideViewCode = 10000;

    // An empty chooser: the mask and the panel in their starting places.
    static eng::RefPtr<ItemViewSelect> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "ItemViewSelect"; }

    // Stores the city's delegate (texts, toasts, the item popup).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the asker, who receives the answer.
    void setNaptheDelegate(NaptheDelegate* delegate) { napthe_ = delegate; }
    // Stores the model and builds the fixed controls.
    void setPlayer(PlayerClass* player);
    // Lists the stacks of the ItemType, preselects the first and opens.
    void openWorld(int itemType);

    // A slot was tapped: its stack is chosen with a count of 1.
    void menuItemCallback(eng::MenuItem* sender);
    // One unit more.
    void menuAddCallback(eng::MenuItem* sender = nullptr);
    // One unit less.
    void menuDownCallback(eng::MenuItem* sender = nullptr);
    // OK: answers the choice, or that there is none.
    void menuNap1Callback(eng::MenuItem* sender = nullptr);
    // Shows the chosen stack's information (no buttons), or that there is none.
    void menuGuideCallback(eng::MenuItem* sender = nullptr);
    // Closes; the asker hears CancelNap() at the end of the closing.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    // Refreshes the count, the value line and the two count buttons.
    void updateChange();

    // Whether a store stack is listed for the ItemType.
    static bool listed(const ItemObject& item, const ItemObjectOpen* entry, int itemType);
    // The store stack with the instance id, or null (always for 0).
    ItemObject* getItemByIdrd(int idrd) const;
    // The item catalog entry with the id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;

    // The chosen stack, or null.
    ItemObject* selected() const { return selected_; }
    // The count chosen (0 while nothing is chosen).
    int count() const { return count_; }
    // The slots, in index order (empty before openWorld).
    const std::vector<eng::RefPtr<ControlObject>>& slots() const { return slots_; }
    eng::MenuItem* okButton() const { return ok_; }
    eng::MenuItem* addButton() const { return add_; }
    eng::MenuItem* downButton() const { return down_; }
    eng::MenuItem* guideButton() const { return guide_; }
    eng::MenuItem* closeButton() const { return close_; }
    // The count and value labels.
    WidgetLabel* countLabel() const { return countLabel_; }
    WidgetLabel* valueLabel() const { return valueLabel_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    bool isSkillBook() const;
    void showSkillLine();
    void setValueLine(const std::string& text, eng::Color3B colour, bool centred);
    const char* text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    ItemObject* selected_ = nullptr;
    int count_ = 0;
    bool answered_ = false;
    std::vector<eng::RefPtr<ControlObject>> slots_;
    eng::Menu* menu_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
    eng::MenuItem* ok_ = nullptr;
    eng::MenuItem* add_ = nullptr;
    eng::MenuItem* down_ = nullptr;
    eng::MenuItem* guide_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    WidgetLabel* countLabel_ = nullptr;
    WidgetLabel* valueLabel_ = nullptr;
};
