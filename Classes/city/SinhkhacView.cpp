/*
 * Builds the popup in two steps: setPlayer makes the title and the foot and close buttons, then
 * openWorld adds the icon ring and starts the opening. The mark is not stored as a number: it is
 * the icon that is disabled, so moving it means enabling the others and disabling the tapped one.
 * Taps and the end of the closing both go to the parent, while texts come from the delegate, which
 * must therefore be set before setPlayer.
 */
#include "city/SinhkhacView.h"

#include <cstdio>

#include "base/Log.h"
#include "scene/Label.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/root/NaptheDelegate.h"

namespace {

constexpr const char* kFont = "font_inapp_button.fnt";

// The ring: a three-by-three square without its centre, anticlockwise from the lower left.
constexpr float kRingX[SinhkhacView::kTypes] = {110, 210, 310, 310, 310, 210, 110, 110};
constexpr float kRingY[SinhkhacView::kTypes] = {128, 128, 128, 228, 328, 328, 328, 228};

// The format must hold exactly one %d, and a result over 59 characters is cut to fit the buffer.
std::string frameOf(const char* format, int k) {
    char buffer[60];
    std::snprintf(buffer, sizeof buffer, format, k);
    return buffer;
}

}  // namespace

eng::RefPtr<SinhkhacView> SinhkhacView::create() { return eng::makeRef<SinhkhacView>(); }

bool SinhkhacView::init() {
    if (!eng::Sprite::init()) return false;
    return frame_.build(this, PanelKind::Medium) != nullptr;
}

// Types count from 1 and the tables from 0: type 3 reads index 2 and gives (310, 128). A number
// outside 1..8 gives (0, 0).
eng::Vec2 SinhkhacView::iconPosition(int k) {
    if (k < 1 || k > kTypes) return {0, 0};
    return {kRingX[k - 1], kRingY[k - 1]};
}

ControlObject* SinhkhacView::icon(int k) const {
    // The bound is the number of icons built so far, so a call before openWorld gives null instead
    // of reading an empty list.
    if (k < 1 || static_cast<size_t>(k) > icons_.size()) return nullptr;
    return icons_[static_cast<size_t>(k) - 1];
}

const char* SinhkhacView::text(int id) const { return delegate_ ? delegate_->getText(id) : ""; }

void SinhkhacView::setPlayer(PlayerClass* player) {
    player_ = player;
    eng::Sprite* panel = frame_.panel();
    // Needs the panel made by init; once the buttons exist, a repeated call replaces the stored
    // model and builds nothing.
    if (!panel || buttons_) return;
    const eng::Vec2 titleAt{80, 420};
    frame_.addTitle(text(kTitleText), &titleAt);

    auto foot = eng::MenuItem::createWithFrames("btsmall.png", "", "btsmall_dis.png",
                                                [this](eng::MenuItem* s) { menuNap1Callback(s); });
    foot->setPosition(212.5f, 40);
    eng::RefPtr<eng::Label> caption = eng::Label::create(text(kFootText), kFont);
    caption->setPosition(60, 33);
    foot->addChild(caption, 100, 1);
    const eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    foot_ = foot.get();
    buttons_ = frame_.addMenu({foot, close}, kMenuTag);
}

void SinhkhacView::openWorld(int marked) {
    eng::Sprite* panel = frame_.panel();
    // A second call returns here, so it neither adds another ring nor moves the mark.
    if (!panel || ringBuilt_) return;
    ringBuilt_ = true;
    panel->addChild(getSprite(kChartTag, "formtype.png", 212.5f, 230), 0, kChartTag);
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < kTypes; ++i) {
        const int k = i + 1;
        eng::RefPtr<ControlObject> b = ControlObject::create();
        const std::string dim = frameOf("herotype%d_dis.png", k);
        // The normal and pressed pictures are both the dim one; the coloured picture is set as the
        // disabled one below, which is why disabling an icon highlights it.
        b->setPro(i, dim, dim, nullptr, [this](eng::MenuItem* s) { menuSinhkhacCallback(s); }, iconPosition(k).x,
                  iconPosition(k).y);
        b->setDisabledImage(eng::Sprite::create(frameOf("herotype%d.png", k)));
        b->setContentSize({60, 60});
        b->setAnchorPoint({0.5f, 0.5f});
        // kind counts from 0 and id from 1; the tap handler uses id to find the text.
        b->kind = i;
        b->id = k;
        // A type outside 1..8 marks nothing.
        b->setEnabled(k != marked);
        icons_.push_back(b.get());
        items.push_back(b);
    }
    frame_.addMenu(items, kRingTag, kRingZ);
    frame_.open();
}

void SinhkhacView::setEnable(bool on) {
    if (buttons_) buttons_->setEnabled(on);
}

void SinhkhacView::menuSinhkhacCallback(eng::MenuItem* sender) {
    auto* tapped = dynamic_cast<ControlObject*>(sender);
    // A null sender or an item of another type ends here with the mark unmoved.
    if (!tapped) return;
    // Tapping type 3 disables that icon, enables the other seven and asks for text 210 + 3 = 213.
    for (ControlObject* b : icons_) b->setEnabled(b != tapped);
    if (parent_) parent_->OpenMess(text(kTitleText + tapped->id));
}

void SinhkhacView::menuNap1Callback(eng::MenuItem* sender) { menuCloseCallback(sender); }

void SinhkhacView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toParent(parent_), [this] { setEnable(false); });
}

eng::RefPtr<eng::Sprite> SinhkhacView::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    if (s) {
        s->setTag(tag);
        s->setPosition(x, y);
    }
    return s;
}
