/*
 * Builds a text panel with one or two buttons and turns the player's tap into a single answer.
 * init builds the frame, setItem fills its panel and opens it, and the two callbacks share
 * answered_ so that one answer rules out the next. Button texts and the banner are fetched through
 * delegate_, so it is set before setPlayer and setItem.
 */
#include "widgets/OpenDialog.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/DialogDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<OpenDialog> OpenDialog::create() { return eng::makeRef<OpenDialog>(); }

bool OpenDialog::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Small);
    return true;
}

OpenDialog::~OpenDialog() { ENG_LOGI("remove putname game"); }

void OpenDialog::setPlayer(PlayerClass* player) {
    player_ = player;
    frame_.showBanner(delegate_, player_, AdBanner::Kind::Second);
}

void OpenDialog::setItem(int dialogType, int value, const std::string& text, bool twoButtons) {
    // menu_ doubles as the mark of a finished build: a second call keeps the first type, value and
    // buttons.
    if (menu_) {
        ENG_LOGW("dialog %d is already built", type_);
        return;
    }
    type_ = dialogType;
    value_ = value;
    eng::Sprite* panel = frame_.panel();

    eng::RefPtr<WidgetLabel> message = WidgetLabel::create(text, WidgetLabel::kButtonFont, 430);
    message->setScale(0.8f);
    message->setPosition(207.5f, 170);
    panel->addChild(message, 600, kMessageTag);

    auto caption = [this](int id) { return std::string(textOf(delegate_, id)); };
    auto onClose = [this](eng::MenuItem* s) { menuCloseCallback(s); };
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    if (twoButtons) {
        items.push_back(WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", caption(kOkText), 145, 40,
                                                [this](eng::MenuItem* s) { menuNap1Callback(s); }));
        items.push_back(
            WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", caption(kCancelText), 280, 40, onClose));
    } else {
        // A message scales the button, not its caption.
        eng::RefPtr<eng::MenuItem> single =
            WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", caption(kOkText), 212.5f, 40, onClose, 1.0f);
        single->setScale(0.8f);
        items.push_back(single);
    }
    items.push_back(frame_.makeCloseButton(onClose));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    panel->addChild(menu, 150, kMenuTag);
    menu_ = menu.get();
    frame_.open();
}

void OpenDialog::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

// OK answers without the closing animation. The call to the receiver comes last because the dialog
// may be removed inside it.
void OpenDialog::menuNap1Callback(eng::MenuItem*) {
    if (answered_ || frame_.isClosing()) return;
    answered_ = true;
    setEnable(false);
    if (dialogDelegate_) dialogDelegate_->buttonDelegate(type_, value_, 0);
}

void OpenDialog::menuCloseCallback(eng::MenuItem*) {
    if (answered_) return;
    // The springing form sends its report from a later action, so writing answered_ after close
    // returns still touches a living dialog. A refused close leaves it unchanged.
    if (frame_.close(CloseReport::toDialogOwner(dialogDelegate_, type_), [this] { setEnable(false); }))
        answered_ = true;
}
