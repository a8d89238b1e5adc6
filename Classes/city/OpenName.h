#pragma once
// The rename popup on the small panel: an edit box holding the open
// character's name, a red hint line, and, unless the character still
// carries the default name (text 5 in the current language), the price
// line "200" with the money icon. OK checks the typed name (NameRule: 4 to
// 8 bytes, letters only, no rival's name; a refusal empties the box and
// says why in the hint line), then asks the city for the confirm dialog of
// type PopupTag::kRename, or for the one-button message of text 45 when the price is due
// and the money is short. On the confirm the city calls sendChangeName,
// which takes the price if due and stores the name; the city then removes
// the popup, saves the character records and shows the new name. The typed
// text is the player's own: it is kept as a dynamic string, copied bounded
// into the name, and only ever an argument to formatted text. Held by the
// city under PopupTag::kRename, z 1000, from the settings' rename button until the
// city removes it.

#include <string>

#include "scene/EditBox.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;

class OpenName : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kRename;
    static constexpr int kMenuTag = 110, kBoxTag = 71, kHintTag = 72, kPriceTag = 1;
    static constexpr int kPrice = 200;
    static constexpr int kTitleText = 3, kPlaceholderText = 4, kDefaultNameText = 5;
    static constexpr int kLengthText = 6, kRivalText = 7, kCostText = 43, kShortText = 45;
    static constexpr int kConfirmText = 360, kLettersText = 361;
    // The hint line's place (below the close button, above the box) and its widest.
    static constexpr float kHintY = 182, kHintRoom = 380, kHintScale = 0.8f;

    // An empty popup: the mask hidden and the panel below the screen.
    static eng::RefPtr<OpenName> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "OpenName"; }
    // Stores the city (texts, dialogs and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the title and buttons, then openList.
    void setPlayer(PlayerClass* player);
    // Builds the edit box, the hint line and the price line, and starts the opening.
    void openList();
    // Turns the menu and the edit box on or off together.
    void setEnable(bool on);
    // Applies the name rules; a refusal empties the box and shows why.
    bool checkName(const std::string& text);
    // The confirmed rename: takes the price if due, stores the name, reports (PopupTag::kRename, 1).
    void sendChangeName();
    // Whether the rename costs the price (the name is not the default name).
    bool priceDue() const;

    // OK: checks the name and asks for the confirm dialog.
    void menuNap1Callback(eng::MenuItem* sender = nullptr);
    // Close: the closing, then (PopupTag::kRename, 0).
    void menuCloseCallback(eng::MenuItem* sender = nullptr);

    // For tests and scripted runs.
    eng::Sprite* panel() const { return frame_.panel(); }
    eng::EditBox* editBox() const { return box_; }
    eng::Label* hint() const { return hint_; }
    eng::MenuItem* okButton() const { return ok_; }
    eng::Menu* buttonMenu() const { return menu_; }

protected:
    ~OpenName() override;

private:
    void refuse(int textId);
    void showHint(const std::string& text);
    std::string text(int id) const;

    PopupFrame frame_;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* ok_ = nullptr;
    eng::EditBox* box_ = nullptr;
    eng::Label* hint_ = nullptr;
    bool done_ = false;
};
