#pragma once
// The city's settings popup on the small panel: the open character's name
// with a rename button, the music and sound-effect checkboxes, a button
// that leaves the city for the character slots, cancel and close. The two
// switches act at once (volume, music started or stopped) and ask the city
// to save the settings file (SaveRequest::kSettings); the popup stays open.
// Rename reports (PopupTag::kSettings, 1) and leave (kSettings, 2) at once,
// and the city removes the popup; cancel and close play the closing and
// then report (kSettings, 0). While the
// ads flag is set it asks for the banner, and it always asks for the
// banner's removal when it goes. Held by the city under PopupTag::kSettings, z 800,
// from the tap on the settings button until the city removes it.

#include <string>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;

namespace eng {
class AudioEngine;
}

class SettingView : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kSettings;
    static constexpr int kRename = 1, kLeave = 2;
    static constexpr int kMenuTag = 222, kNameTag = 1;
    static constexpr int kTitleText = 97, kRenameText = 3, kMusicText = 98, kEffectsText = 99;
    // The leave button says where it leaves for, short enough for its button.
    static constexpr int kLeaveText = 362, kCancelText = 57;
    static constexpr float kVolume = 0.7f;
    static constexpr const char* kMusic = "sound/bg.mp3";
    static constexpr const char* kOn = "checkbox_on.png";
    static constexpr const char* kOff = "checkbox_off.png";
    // The name's left edge, and the room it has before the rename button.
    static constexpr float kNameLeft = 80, kNameRoom = 145;

    // An empty popup: the mask hidden and the panel below the screen.
    static eng::RefPtr<SettingView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "SettingView"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the sound engine the switches act on; before setPlayer.
    void setAudio(eng::AudioEngine* audio) { audio_ = audio; }
    // Stores the model, builds the content and starts the opening.
    void setPlayer(PlayerClass* player);
    // Turns the panel's menu on or off.
    void setEnable(bool on);

    // Rename: reports (PopupTag::kSettings, 1).
    void menuChangeNameCallback(eng::MenuItem* sender = nullptr);
    // The music checkbox: switches the music and asks for the settings save.
    void menuSoundCallback(eng::MenuItem* sender = nullptr);
    // The effects checkbox: switches the effects and asks for the settings save.
    void menuSoundEffCallback(eng::MenuItem* sender = nullptr);
    // Leave: turns the menu off and reports (PopupTag::kSettings, 2).
    void menuNap1Callback(eng::MenuItem* sender = nullptr);
    // Close and cancel: the closing, then (PopupTag::kSettings, 0).
    void menuCloseCallback(eng::MenuItem* sender = nullptr);

    // For tests and scripted runs: the panel and its buttons.
    eng::Sprite* panel() const { return frame_.panel(); }
    eng::MenuItem* renameButton() const { return rename_; }
    eng::MenuItem* musicBox() const { return music_; }
    eng::MenuItem* effectsBox() const { return effects_; }
    eng::MenuItem* leaveButton() const { return leave_; }
    eng::MenuItem* cancelButton() const { return cancel_; }

protected:
    ~SettingView() override;

private:
    void report(int value);
    void showBox(eng::MenuItem* box, bool on);

    PopupFrame frame_;
    ActionDelegate* delegate_ = nullptr;
    eng::AudioEngine* audio_ = nullptr;
    PlayerClass* player_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* rename_ = nullptr;
    eng::MenuItem* music_ = nullptr;
    eng::MenuItem* effects_ = nullptr;
    eng::MenuItem* leave_ = nullptr;
    eng::MenuItem* cancel_ = nullptr;
    bool reported_ = false;
};
