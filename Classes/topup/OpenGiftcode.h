#pragma once
// The gift-code popup: a code box, the reward shown in advance (100 money,
// 5000 gold, item 18 three at level 3 and two at level 4), OK, share, guide
// and close. OK compares the box's text with the two gift codes of the
// settings, leaving out blanks around it and letter case (a phone keyboard
// capitalises the first letter and adds a blank after a word); a match grants the reward once, sets `isgiftcode` and asks
// the city to save the character records and the items and to take its
// gift-code button away; anything else empties the box and says so, and the
// player may try again. A character above level 9 finds the first code
// already in the box. The codes are never logged. Held by the city under
// PopupTag::kGiftCode; it reports (kGiftCode, 1) after a redeemed code and (kGiftCode, 0) when
// it has closed.

#include <array>
#include <string>

#include "scene/EditBox.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;

class OpenGiftcode : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kGiftCode, kMenuTag = 110, kBoxTag = 71;
    static constexpr int kTitleText = 106, kOkText = 56, kShareText = 230;
    static constexpr int kRefusedText = 107, kGuideText = 109;
    static constexpr int kRewardMoney = 100, kRewardGold = 5000, kRewardItem = 18;

    static eng::RefPtr<OpenGiftcode> create();
    bool init();
    ~OpenGiftcode() override;
    const char* typeName() const override { return "OpenGiftcode"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The two codes that are accepted; before setPlayer.
    void setCodes(const std::array<std::string, 2>& codes) { codes_ = codes; }
    // Stores the model, builds the popup and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches the menu and the code box.
    void setEnable(bool on);
    // True when the text is one of the codes; otherwise empties the box,
    // shows the refusal and returns false.
    bool checkName(const std::string& text);
    // Whether a typed text is the code: equal once the blanks around both
    // are left out, ASCII letters in either case. An empty code matches nothing.
    static bool matches(const std::string& typed, const std::string& code);
    // The code box.
    eng::EditBox* codeBox() const;
    // The OK button.
    eng::MenuItem* okButton() const { return ok_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void menuOkCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    std::array<std::string, 2> codes_;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* ok_ = nullptr;
    eng::MenuItem* share_ = nullptr;
};
