#pragma once
// The title scene (ModelNumber::kTitle): background, logo, three walking and
// idling monsters and five buttons (play to the character slots, share,
// language, music on or off, exit); the back key leaves the app. It shows
// the banner advertisement while the ads flag is set and always asks to
// remove it when it goes. It opens the language popup and answers it as its
// NaptheDelegate. Made by the root layer's factory for its model number and held by
// the root layer until play is pressed.

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/GameLayer.h"
#include "shell/root/GameServices.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/NaptheDelegate.h"
#include "widgets/AdBanner.h"

class menu : public GameLayer, public NaptheDelegate {
public:
    static constexpr int kModel = ModelNumber::kTitle;
    static constexpr int kBackgroundTag = 30;
    static constexpr int kMenuTag = 6, kMenuZ = 100;
    static constexpr int kLogoTag = 234, kLogoZ = 50;
    static constexpr int kMonsterZ = 40;
    static constexpr int kPopupTag = ChildTag::kTitlePopup, kPopupZ = 500;
    static constexpr float kMusicVolume = 0.7f;
    static constexpr const char* kMusic = "sound/bg.mp3";
    static constexpr const char* kClick = "sound/click.ogg";

    // The scene on the services (audio for the music switch, files for the language reload).
    static eng::RefPtr<menu> create(const GameServices& services);
    // Initialises it: the background and the back key.
    bool init(const GameServices& services);
    const char* typeName() const override { return "menu"; }

    // Keeps the model and builds the screen.
    void setPlayer(PlayerClass* player) override;
    // Switches the back key and the button menu on or off together.
    void setEnable(bool on);
    // Kept for the root layer's popup switch; does nothing.
    void setEnablePopup(bool on);

    // Play: to the character slots.
    void menuStartCallback(eng::MenuItem* sender);
    // Share: the platform's share dialog.
    void menuShareCallback(eng::MenuItem* sender);
    // Language: opens the language popup.
    void menuLangugeCallback(eng::MenuItem* sender);
    // Music on or off, saved at once.
    void menuSoundCallback(eng::MenuItem* sender);
    // Exit: asks the platform to leave the app.
    void menuCloseCallback(eng::MenuItem* sender);
    // Mirrors a node horizontally (the walking monster's turn).
    void stepMove(eng::Node* node);

    // The language popup chose a language: reload the texts and catalogs, save.
    void OkNap(int code, int language) override;
    // Shows a toast.
    void OpenMess(const char* text) override;
    // The language popup closed without a choice.
    void CancelNap() override;

    // The button menu, the play, language and music buttons (for tests and pictures).
    eng::Menu* buttonMenu() const { return menu_; }
    eng::MenuItem* playButton() const { return play_; }
    eng::MenuItem* langugeButton() const { return languge_; }
    eng::MenuItem* soundButton() const { return sound_; }

protected:
    ~menu() override;
    void onKeyReleased(eng::Key k) override;

private:
    void setPicture(eng::MenuItem* item, const char* frame);

    const GameServices* services_ = nullptr;
    AdBanner banner_;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* play_ = nullptr;
    eng::MenuItem* languge_ = nullptr;
    eng::MenuItem* sound_ = nullptr;
    bool enabled_ = true;  // the title's own controls and back key
};
