/*
 * Shows the model's name and sound flags as controls, and writes a tapped switch straight back
 * into the model before the audio engine and the city hear of it. The switches can be used
 * repeatedly, while rename, leave and close end the popup. Two conditions guard that end:
 * reported_, set by an immediate report, and the frame's closing state, set going by the close
 * path. The delegate is needed before setPlayer because the texts are read while building.
 */
#include "city/SettingView.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<SettingView> SettingView::create() { return eng::makeRef<SettingView>(); }

bool SettingView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Small);
    return true;
}

SettingView::~SettingView() = default;

void SettingView::setPlayer(PlayerClass* player) {
    if (menu_) {
        ENG_LOGW("settings: already built");
        return;
    }
    player_ = player;
    frame_.showBanner(delegate_, player_);
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::Sprite* panel = frame_.panel();

    const eng::Vec2 titleAt{100, 250};
    frame_.addTitle(text(kTitleText), &titleAt, 96.5f);

    // With no open character the name is empty and the popup still opens.
    const std::string name = player_ && player_->character ? player_->character->name : "";
    // The shrink below starts from a scale of 0.8: a scaled width of 200 gives 0.8 * 145 / 200 =
    // 0.58, which brings the name down to 145.
    eng::RefPtr<WidgetLabel> nameLabel = WidgetStyle::leftLabel(name, kNameLeft, 200);
    // A long name from an old save shrinks to the room before the rename button.
    if (nameLabel->scaledWidth() > kNameRoom) nameLabel->setScale(0.8f * kNameRoom / nameLabel->scaledWidth());
    panel->addChild(nameLabel, 100, kNameTag);

    // This helper captures by reference, so it must not outlive setPlayer; the callbacks passed to
    // it capture the popup itself.
    auto small = [&](int textId, float x, float y, eng::MenuItem::Callback callback) {
        eng::RefPtr<eng::MenuItem> b =
            WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(textId), x, y, std::move(callback));
        b->setScale(0.8f);
        return b;
    };
    eng::RefPtr<eng::MenuItem> rename = small(kRenameText, 280, 200, [this](eng::MenuItem* s) { menuChangeNameCallback(s); });
    // Without a model both boxes are drawn as off, and their callbacks then do nothing.
    const bool musicOn = player_ && player_->sound;
    const bool effectsOn = player_ && player_->soundeff;
    eng::RefPtr<eng::MenuItem> music = eng::MenuItem::createWithFrames(
        musicOn ? kOn : kOff, "", "", [this](eng::MenuItem* s) { menuSoundCallback(s); });
    music->setPosition(100, 150);
    panel->addChild(WidgetStyle::leftLabel(text(kMusicText), 150, 155), 100);
    eng::RefPtr<eng::MenuItem> effects = eng::MenuItem::createWithFrames(
        effectsOn ? kOn : kOff, "", "", [this](eng::MenuItem* s) { menuSoundEffCallback(s); });
    effects->setPosition(100, 100);
    panel->addChild(WidgetStyle::leftLabel(text(kEffectsText), 150, 105), 100);
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); });
    eng::RefPtr<eng::MenuItem> leave = small(kLeaveText, 150, 40, [this](eng::MenuItem* s) { menuNap1Callback(s); });
    eng::RefPtr<eng::MenuItem> cancel = small(kCancelText, 275, 40, [this](eng::MenuItem* s) { menuCloseCallback(s); });
    // The members are bare pointers to items that the menu below holds, so they are valid as long
    // as that menu is.
    rename_ = rename.get();
    music_ = music.get();
    effects_ = effects.get();
    leave_ = leave.get();
    cancel_ = cancel.get();

    menu_ = frame_.addMenu({rename, leave, cancel, music, effects, close}, kMenuTag);
    frame_.open();
}

void SettingView::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

// Swaps the picture alone; the on or off state lives in the model, so the caller changes the flag
// first.
void SettingView::showBox(eng::MenuItem* box, bool on) {
    if (box) box->setNormalImage(eng::Sprite::create(on ? kOn : kOff));
}

void SettingView::menuSoundCallback(eng::MenuItem*) {
    if (!player_) return;
    player_->sound = !player_->sound;
    showBox(music_, player_->sound);
    if (audio_) {
        // Switching off leaves the music volume at 0, so switching on restores it to 0.7 before
        // the track starts, looping from the call.
        if (player_->sound) {
            audio_->setMusicVolume(kVolume);
            audio_->playMusic(kMusic, true);
        } else {
            audio_->setMusicVolume(0);
            audio_->stopMusic();
        }
    }
    if (delegate_) delegate_->actionDelegate(SaveRequest::kSettings, 0);
}

void SettingView::menuSoundEffCallback(eng::MenuItem*) {
    if (!player_) return;
    player_->soundeff = !player_->soundeff;
    showBox(effects_, player_->soundeff);
    // Effects are muted by volume alone; unlike the music, nothing is started or stopped.
    if (audio_) audio_->setEffectsVolume(player_->soundeff ? kVolume : 0.0f);
    if (delegate_) delegate_->actionDelegate(SaveRequest::kSettings, 0);
}

void SettingView::report(int value) {
    // The city removes the popup on this report; it is sent once.
    if (reported_ || frame_.isClosing()) return;
    // The latch is set before the call, since the city may remove the popup inside it and a second
    // tap must find it set.
    reported_ = true;
    if (delegate_) delegate_->actionDelegate(kReportCode, value);
}

void SettingView::menuChangeNameCallback(eng::MenuItem*) { report(kRename); }

void SettingView::menuNap1Callback(eng::MenuItem*) {
    // The same test as in report comes first here, so that a late tap does not turn the menu off
    // during a closing.
    if (reported_ || frame_.isClosing()) return;
    setEnable(false);
    report(kLeave);
}

void SettingView::menuCloseCallback(eng::MenuItem*) {
    if (reported_) return;
    // reported_ stays false on this path; from here the frame's closing state is what blocks
    // rename and leave.
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}
