/*
 * Builds a popup with a code box, checks the typed text against two stored codes and pays a fixed
 * reward to the open character. init makes the empty panel and setPlayer fills it once, so the
 * city and the codes must be stored before that call. A tap on OK runs from menuOkCallback through
 * checkName to matches, and only a match reaches the character's record. The `isgiftcode` flag on
 * the character is what limits the reward to one grant, whichever of the two codes was typed.
 */
#include "topup/OpenGiftcode.h"

#include <string_view>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/PlatformDoor.h"
#include "shell/codes/SaveRequest.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStep.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<OpenGiftcode> OpenGiftcode::create() { return eng::makeRef<OpenGiftcode>(); }

bool OpenGiftcode::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Small);
    return true;
}

OpenGiftcode::~OpenGiftcode() = default;

// Looks the box up by its tag on each call instead of keeping a pointer. The result is null before
// setPlayer has built the box, so callers test it.
eng::EditBox* OpenGiftcode::codeBox() const {
    return panel() ? dynamic_cast<eng::EditBox*>(panel()->getChildByTag(kBoxTag)) : nullptr;
}

// menu_ doubles as the built mark: a second call would add another set of children under the same
// tags, so it is turned away and the first player stays.
void OpenGiftcode::setPlayer(PlayerClass* player) {
    if (menu_) {
        ENG_LOGW("gift code: already built");
        return;
    }
    player_ = player;
    frame_.showBanner(delegate_, player_);
    eng::Sprite* panel = frame_.panel();
    auto text = [this](int id) { return textOf(delegate_, id); };
    frame_.addTitle(text(kTitleText));

    eng::RefPtr<eng::MenuItem> ok = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kOkText), 150, 40,
                                                            [this](eng::MenuItem* s) { menuOkCallback(s); });
    eng::RefPtr<eng::MenuItem> share = WidgetStyle::textButton("btsmall.png", "", text(kShareText), 275, 40,
                                                               [this](eng::MenuItem*) { platformOf(delegate_).postMessageToFB(); });
    eng::RefPtr<eng::MenuItem> guide = eng::MenuItem::createWithFrames("btguide.png", "", "", [this](eng::MenuItem*) {
        if (delegate_) delegate_->openMessage(delegate_->getText(kGuideText));
    });
    guide->setPosition(365, 40);
    menu_ = frame_.addMenu({ok, share, guide, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); })},
                           kMenuTag);
    // The local references end with this method, so these raw pointers are good only as long as
    // the menu holds its items.
    ok_ = ok.get();
    share_ = share.get();

    struct Reward {
        const char* icon;
        const char* label;
    };
    const Reward rewards[] = {{"mvmoney.png", "100"}, {"mvgold.png", "5000"}, {"itemicon18_3.png", "3"},
                              {"itemicon18_4.png", "2"}};
    // The four slots stand at x = 115, 180, 245 and 310. Each frame is drawn at depth 20 over its
    // icon at depth 10, and the count is a child of the frame.
    for (int i = 0; i < 4; ++i) {
        const float x = 115.0f + 65.0f * i;
        eng::RefPtr<eng::Sprite> slot = WidgetStyle::getSprite(0, "mvitem6.png", x, 180);
        eng::RefPtr<WidgetLabel> count = WidgetLabel::create(rewards[i].label);
        count->setScale(0.8f);
        // 0.4 is half of the 0.8 scale, so a centred label keeps its right edge at 55 whatever its
        // length: a count 20 wide is placed at 55 - 8 = 47.
        count->setPosition(55 - count->contentSize().width * 0.4f, 20);
        slot->addChild(count, 300);
        panel->addChild(slot, 20);
        panel->addChild(WidgetStyle::getSprite(0, rewards[i].icon, x, 180), 10);
    }

    eng::RefPtr<eng::EditBox> box = eng::EditBox::create(eng::Size(273, 43), "mvtxt.png");
    box->setPosition(212.5f, 100);
    box->setFont("arial", 18);
    box->setFontColor(eng::Color3B(0, 0, 0));
    box->setPlaceholder(text(kTitleText));
    box->setReturnType(eng::EditBox::ReturnType::Done);
    if (player_ && player_->character && player_->character->lv > 9) box->setText(codes_[0]);
    panel->addChild(box, 300, kBoxTag);
    frame_.open();
}

void OpenGiftcode::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (eng::EditBox* box = codeBox()) box->setEnabled(on);
}

namespace {

// Returns a view into the argument, which must outlive the result. For "  Ab1 " the first kept
// index is 2 and the last is 4, giving 4 - 2 + 1 = 3 characters. Text made of blanks alone gives
// an empty view.
std::string_view withoutBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Works on plain ASCII without the locale, so bytes of accented UTF-8 letters pass unchanged and
// have to match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool OpenGiftcode::matches(const std::string& typed, const std::string& code) {
    const std::string_view a = withoutBlanks(typed), b = withoutBlanks(code);
    // Without the test on b, an unset code would equal an empty box. The equal sizes let one index
    // walk both views below.
    if (b.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Has side effects on failure only: a refused text empties the box and opens a message, while a
// match changes nothing and leaves the granting to menuOkCallback.
bool OpenGiftcode::checkName(const std::string& text) {
    for (const std::string& code : codes_)
        if (matches(text, code)) return true;
    if (eng::EditBox* box = codeBox()) box->setText("");
    if (delegate_) delegate_->openMessage(delegate_->getText(kRefusedText));
    return false;
}

void OpenGiftcode::menuOkCallback(eng::MenuItem*) {
    eng::EditBox* box = codeBox();
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!box || !c || !delegate_) return;
    // Input goes off before the check. Only a refused text turns it on again; the other two ways
    // out leave it off and report to the city, 0 for a character that has redeemed already and 1
    // after a grant.
    setEnable(false);
    if (!checkName(box->getText())) {
        setEnable(true);
        return;
    }
    if (c->isgiftcode) {
        // The city offers the popup only until a code is redeemed.
        ENG_LOGW("gift code: this character has redeemed a code already; nothing granted");
        delegate_->actionDelegate(kTag, 0);
        return;
    }
    c->money += kRewardMoney;
    c->gold += kRewardGold;
    // A missing catalog entry costs the player only the items: money and gold are already added,
    // and the code still counts as redeemed below.
    if (ItemObjectOpen* item = player_->itemCatalog.find(kRewardItem)) {
        delegate_->newItem(item, 3, 3, 1, 2);
        delegate_->newItem(item, 4, 2, 2, 2);
    } else {
        ENG_LOGW("gift code: item %d is not in the item catalog; it is not granted", kRewardItem);
    }
    // Set before the save requests, so the flag is on the character by the time the city is asked
    // to save the reward.
    c->isgiftcode = true;
    ENG_LOGI("gift code: a code was redeemed");
    delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    {
        // The block keeps the step alive across both save requests and ends it before the final
        // report.
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
    }
    delegate_->actionDelegate(kTag, 1);
}

void OpenGiftcode::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
