/*
 * Assembles a popup's mask and panel, animates them and tells one receiver when the popup has
 * closed. The build call records a form, and open and close branch on it: only the springing form
 * moves a panel, mask-only fades in, and the information form has no opening. close stores the
 * report, and closefinish, reached at once or at the end of the panel's sequence, sends it a
 * single time.
 */
#include "widgets/PopupFrame.h"

#include "scene/CallFunc.h"
#include "scene/FadeTo.h"
#include "scene/MoveTo.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Spawn.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/DialogDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "widgets/CloseButton.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

// Each factory fills the one pointer that its kind makes send() read; the others stay null.
CloseReport CloseReport::toScene(ActionDelegate* d, int code) {
    CloseReport r;
    r.kind = Kind::Action;
    r.action = d;
    r.code = code;
    return r;
}

CloseReport CloseReport::toParent(NaptheDelegate* d) {
    CloseReport r;
    r.kind = Kind::Napthe;
    r.napthe = d;
    return r;
}

CloseReport CloseReport::toDialogOwner(DialogDelegate* d, int type) {
    CloseReport r;
    r.kind = Kind::Dialog;
    r.dialog = d;
    r.code = type;
    return r;
}

void CloseReport::send() const {
    switch (kind) {
        case Kind::Action:
            if (action) action->actionDelegate(code, 0);
            break;
        case Kind::Napthe:
            if (napthe) napthe->CancelNap();
            break;
        case Kind::Dialog:
            if (dialog) dialog->closeDelegate(code, 0, 0);
            break;
        case Kind::None:
            break;
    }
}

const PanelSpec& PopupFrame::spec(PanelKind kind) {
    static const PanelSpec kLarge{"formview.png", 340, {650, 391}, {100, 420}};
    static const PanelSpec kMedium{"formview4.png", 300, {366, 392}, {100, 420}};
    static const PanelSpec kSmall{"formview2.png", 300, {366, 222}, {100, 245}};
    // The information panel has no places of its own: a close button or title goes to (0, 0)
    // unless the caller passes a place.
    static const PanelSpec kInfo{"formview3.png", 0, {0, 0}, {0, 0}};
    switch (kind) {
        case PanelKind::Large: return kLarge;
        case PanelKind::Medium: return kMedium;
        case PanelKind::Small: return kSmall;
        case PanelKind::Info: break;
    }
    return kInfo;
}

eng::Sprite* PopupFrame::build(eng::Sprite* popup, PanelKind kind, float apex) {
    form_ = Form::Spring;
    popup_ = popup;
    kind_ = kind;
    // A Large panel built without an apex rises to 340, 100 above the centre where it settles.
    apex_ = apex > 0 ? apex : spec(kind).apex;
    popup->setSpriteFrame("bgmask.png");
    popup->setPosition(kCentre);
    // The transparent mask and the zero-scale panel below the screen are the state open() animates
    // from, so the popup stays unseen until then.
    popup->setOpacity(0);
    eng::RefPtr<eng::Sprite> panel = WidgetStyle::getSprite(kPanelTag, spec(kind).picture, kCentre.x, kBelowScreen);
    panel->setScale(0);
    popup->addChild(panel, kPanelZ, kPanelTag);
    panel_ = panel.get();
    return panel_;
}

eng::Sprite* PopupFrame::buildInfo(eng::Node* popup) {
    // This form makes open() return without action and close() report without animation.
    form_ = Form::Info;
    infoPopup_ = popup;
    kind_ = PanelKind::Info;
    popup->addChild(WidgetStyle::getSprite(eng::Node::kNoTag, "bgmask.png", kCentre.x, kCentre.y), -5);
    eng::RefPtr<eng::Sprite> panel =
        WidgetStyle::getSprite(kPanelTag, spec(PanelKind::Info).picture, kCentre.x, kCentre.y);
    popup->addChild(panel, kPanelZ, kPanelTag);
    panel_ = panel.get();
    return panel_;
}

void PopupFrame::buildMaskOnly(eng::Sprite* popup, const std::string& picture) {
    form_ = Form::MaskOnly;
    popup_ = popup;
    popup->setSpriteFrame(picture);
    popup->setPosition(kCentre);
    popup->setOpacity(0);
}

eng::Sprite* PopupFrame::addTitle(const std::string& title, const eng::Vec2* at, float labelX) {
    if (!panel_) return nullptr;
    eng::Vec2 place = at ? *at : spec(kind_).titleAt;
    eng::RefPtr<eng::Sprite> plate = WidgetStyle::getSprite(kTitleTag, "mvtitle.png", place.x, place.y);
    eng::RefPtr<WidgetLabel> label = WidgetLabel::create(title);
    label->setScale(0.8f);
    label->setPosition(labelX, 30);
    plate->addChild(label, 100, kTitleLabelTag);
    panel_->addChild(plate, 0, kTitleTag);
    return plate.get();
}

void PopupFrame::showBanner(ActionDelegate* scene, const PlayerClass* player, AdBanner::Kind kind) {
    banner_.show(platformOf(scene), player, kind);
}

eng::RefPtr<eng::MenuItem> PopupFrame::makeCloseButton(eng::MenuItem::Callback callback, const eng::Vec2* at) const {
    eng::Vec2 place = at ? *at : spec(kind_).closeAt;
    eng::RefPtr<eng::MenuItem> item = CloseButton::create("close.png", "", std::move(callback));
    item->setPosition(place);
    return item;
}

eng::Menu* PopupFrame::addMenu(std::vector<eng::RefPtr<eng::MenuItem>> items, int tag, int z) {
    if (!panel_) return nullptr;
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(std::move(items));
    menu->setPosition(0, 0);
    panel_->addChild(menu, z, tag);
    return menu.get();
}

ListApp* PopupFrame::addList(ActionDelegate* delegate, int tag, const ListApp::Table& table, int z) {
    if (!panel_) return nullptr;
    eng::RefPtr<ListApp> list = ListApp::create();
    list->setDelegate(delegate);
    ListApp::Table t = table;
    // The node's tag and the table's tag may differ: SkillView adds its list under kListTag with a
    // table tag of 3. Only the local copy is changed.
    if (t.tag == 0) t.tag = tag;
    list->setTable(t);
    panel_->addChild(list, z, tag);
    return list.get();
}

void PopupFrame::open() {
    auto finish = [this](eng::Node* n) { movefinish(n); };
    if (form_ == Form::MaskOnly && popup_) {
        popup_->runAction(eng::Sequence::create({eng::FadeTo::create(kFadeTime, 255), eng::CallFunc::create(finish)}));
        return;
    }
    if (form_ != Form::Spring || !popup_ || !panel_) return;
    float x = panel_->position().x;
    popup_->runAction(eng::Sequence::create({eng::FadeTo::create(kFadeTime, 255), eng::CallFunc::create(finish)}));
    // Scale and move run side by side in equal steps: a Small panel goes from y −240 to 300 while
    // growing to 1.3 in 0.3 s, then drops to 240 at scale 1 in 0.1 s.
    panel_->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::Sequence::create({eng::ScaleTo::create(kLongStep, kOvershoot), eng::ScaleTo::create(kShortStep, 1.0f)}),
            eng::Sequence::create({eng::MoveTo::create(kLongStep, {x, apex_}),
                                   eng::MoveTo::create(kShortStep, {x, kCentre.y})}),
        }),
        eng::CallFunc::create(finish),
    }));
}

bool PopupFrame::close(const CloseReport& report, const std::function<void()>& disable) {
    if (closing_) return false;
    // Set before disable and the report run, so a close called from inside either is refused.
    closing_ = true;
    // Kept as a copy, because the springing form sends it after the caller's own report may be
    // gone.
    report_ = report;
    if (disable) disable();
    if (form_ != Form::Spring || !popup_ || !panel_) {
        // Nothing animates: the owner hears at once.
        closefinish(panel_);
        // The receiver may already have removed the popup, so nothing but a constant is returned
        // here.
        return true;
    }
    // An opening still under way gives way to the closing, which starts from
    // wherever the panel stands now.
    popup_->stopAllActions();
    panel_->stopAllActions();
    float x = panel_->position().x;
    // The mask's fade ends at 0.35 s, before the panel's 0.4 s, so its call-back only tidies up;
    // the report waits on the longer sequence.
    popup_->runAction(eng::Sequence::create(
        {eng::FadeTo::create(kFadeTime, 0), eng::CallFunc::create([this](eng::Node* n) { movefinish(n); })}));
    // The opening in reverse: 0.1 s up to the apex at scale 1.3, then 0.3 s down to −240 while
    // shrinking to nothing.
    panel_->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::Sequence::create({eng::ScaleTo::create(kShortStep, kOvershoot), eng::ScaleTo::create(kLongStep, 0.0f)}),
            eng::Sequence::create({eng::MoveTo::create(kShortStep, {x, apex_}),
                                   eng::MoveTo::create(kLongStep, {x, kBelowScreen})}),
        }),
        eng::CallFunc::create([this](eng::Node* n) { closefinish(n); }),
    }));
    return true;
}

void PopupFrame::movefinish(eng::Node* node) {
    if (node) node->stopAllActions();
}

// node is null when a mask-only popup closes, as it has no panel.
void PopupFrame::closefinish(eng::Node* node) {
    if (node) node->stopAllActions();
    if (reported_) return;
    reported_ = true;
    // The receiver usually removes the popup (and so this frame) while
    // handling the report; nothing of the frame is touched after it.
    CloseReport report = report_;
    // The local copy outlives the frame, whose own report_ may be destroyed during this call.
    report.send();
}
