#pragma once
// The language popup of the title scene: the small springing panel with a
// button for each text language (0 English, 1 Vietnamese; the current one
// disabled) and a close button. A choice answers the owner at once with
// OkNap(1, language); close plays the closing and then answers CancelNap.
// The title scene makes it its child under ChildTag::kTitlePopup and removes it on
// either answer; the owner outlives it.

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/PopupFrame.h"

class NaptheDelegate;
class PlayerClass;

class OpenLanguge : public eng::Sprite {
public:
    static constexpr int kMenuTag = 110, kMenuZ = 150;

    // A new popup: mask and the small panel below the screen.
    static eng::RefPtr<OpenLanguge> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "OpenLanguge"; }

    // Keeps the owner that gets the answers.
    void setDelegate(NaptheDelegate* owner) { owner_ = owner; }
    // Keeps the model, builds the buttons and starts the opening.
    void setPlayer(PlayerClass* player);
    // Turns the popup's menu on or off.
    void setEnable(bool on);

    // Language 0 chosen.
    void menuNap1Callback(eng::MenuItem* sender);
    // Language 1 chosen.
    void menuNap2Callback(eng::MenuItem* sender);
    // Close: the closing animation, then CancelNap.
    void menuCloseCallback(eng::MenuItem* sender);
    // A sprite of the named frame with the tag at (x, y).
    eng::RefPtr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y) const;

    // The buttons for language 0 and 1 (for tests).
    eng::MenuItem* languageButton(int language) const { return language == 0 ? lang0_ : lang1_; }

private:
    void choose(int language);

    PopupFrame frame_;
    NaptheDelegate* owner_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* lang0_ = nullptr;
    eng::MenuItem* lang1_ = nullptr;
    bool answered_ = false;
};
