/*
 * Shows the save slots, keeps one as the model's active character and opens that character for
 * play. Nothing is built until setPlayer has both a model and a root delegate; it adds the fixed
 * parts, lets iniUI create the rows once and then acts as if the best slot had been tapped. A tap
 * goes through createcharHeroCallback to updateUI, which sets the active character and refills the
 * existing widgets. Start runs startWhenSaved, which looks at the store until the earlier save is
 * settled, then openCharacter, and the city replaces this scene. The scene tree owns the widgets;
 * the vectors and button members only point at them.
 */
#include "city/createchar.h"

#include <cstdio>

#include "anim/SkeletonNode.h"
#include "base/Log.h"
#include "city/SinhkhacView.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "scene/Touch.h"
#include "shell/root/GameControl.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/rules/RankClass.h"
#include "shell/model/Saturating.h"
#include "shell/save/SaveStep.h"
#include "shell/save/SaveStore.h"
#include "shell/root/SkeletonStandIn.h"
#include "widgets/BackKey.h"

namespace {

constexpr const char* kButtonFont = "font_inapp_button.fnt";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
// These are text ids for getText. kTypeTextBase is an offset: a hero of type 3 reads text 213.
constexpr int kStartText = 0, kTitleText = 1, kPowerText = 15, kLevelText = 16, kTypeTextBase = 210;

// The goods of a character's first start: item catalog id and count, each at level 1.
struct StartingItem {
    int id;
    int count;
};
// The order matters: startingGoods hands newItem each entry's position, counted from 1, along with
// the total of 8.
constexpr StartingItem kStartingItems[] = {{18, 3}, {28, 1}, {24, 5}, {19, 2}, {20, 5}, {21, 5}, {22, 5}, {23, 5}};
constexpr int kStartingCount = sizeof kStartingItems / sizeof kStartingItems[0];

// The buffer bounds the result: a text over 39 characters would be cut, not overflow. The pattern
// must take exactly one int.
std::string format(const char* f, int a) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, f, a);
    return buffer;
}

// The longest name made here, skillbkicon with two ints of up to 11 characters each, takes 38
// characters and the terminator, so it fits in 40.
std::string format(const char* f, int a, int b) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, f, a, b);
    return buffer;
}

eng::RefPtr<eng::Label> makeLabel(const std::string& text, const char* font, float scale = 1.0f) {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, font);
    l->setScale(scale);
    return l;
}

// Gives null for a null node, a missing tag or a child that is not a label, so callers test one
// result only.
eng::Label* labelOf(eng::Node* n, int tag) { return dynamic_cast<eng::Label*>(n ? n->getChildByTag(tag) : nullptr); }

float scaledWidth(const eng::Label* l) { return l->contentSize().width * l->scaleX(); }

}  // namespace

eng::RefPtr<createchar> createchar::create(const GameServices& services, SaveStore& store) {
    return eng::makeRef<createchar>(services, store);
}

// Only the addresses are kept, so the services and the store must outlive the scene.
bool createchar::init(const GameServices& services, SaveStore& store) {
    if (!GameLayer::init()) return false;
    services_ = &services;
    store_ = &store;
    setKeyboardEnabled(true);
    return true;
}

createchar::~createchar() { setKeyboardEnabled(false); }

// Runs once per scene: iniUI guards itself against a repeat, but the background, title plate and
// buttons made here do not.
void createchar::setPlayer(PlayerClass* player) {
    GameLayer::setPlayer(player);
    // The delegate must be set before the player. The button callbacks lean on this check: without
    // both, no button exists that could call them.
    if (!player_ || !delegate_) {
        ENG_LOGE("character slots: no model or root service given; nothing built");
        return;
    }
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), 0, kBackgroundTag);
    eng::RefPtr<eng::Sprite> plate = getSprite(kTitleTag, "mvtitle.png", 120, 450);
    eng::RefPtr<eng::Label> title = makeLabel(delegate_->getText(kTitleText), kButtonFont, 0.8f);
    title->setPosition(100, 30);
    plate->addChild(title, 100, kLabelTag);
    addChild(plate, 0, kTitleTag);

    auto start = eng::MenuItem::createWithFrames("btsmall.png", "", "", [this](eng::MenuItem* s) { createcharStartCallback(s); });
    start->setPosition(680, 50);
    eng::RefPtr<eng::Label> caption = makeLabel(delegate_->getText(kStartText), kButtonFont);
    caption->setPosition(60, 33);
    start->addChild(caption, 100, 234);
    auto sound = eng::MenuItem::createWithFrames(player_->sound ? "sound1.png" : "sound0.png", "", "",
                                                 [this](eng::MenuItem* s) { createcharSoundCallback(s); });
    sound->setPosition(760, 380);
    auto close = eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem* s) { createcharCloseCallback(s); });
    close->setPosition(754, 454);
    start_ = start.get();
    sound_ = sound.get();
    eng::RefPtr<eng::Menu> buttons = eng::Menu::create({start, sound, close});
    buttons->setPosition(0, 0);
    // A menu listed in menus_ is one that setEnable switches; a menu left out keeps its state
    // while a popup is open.
    menus_.push_back(buttons.get());
    addChild(buttons, kMenuZ, kMenuTag);

    // getAnimation can hand back either kind of node, so the animation is asked of both; the cast
    // that does not fit gives null and is skipped.
    for (float x : {550.0f, 250.0f}) {
        eng::RefPtr<eng::Node> idle = getAnimation(1, 3, x, 0);
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(idle.get())) s->setAnimation(0, "23053", true);
        if (auto* s = dynamic_cast<SkeletonStandIn*>(idle.get())) s->setAnimation(0, "23053", true);
        addChild(idle, 40);
    }

    iniUI();

    // The first slot with the highest level, as if the player had tapped it.
    int best = -1;
    // Slots without a record are passed over, and the strict comparison keeps the earlier of two
    // equals: levels 3, 7, 7 leave best at index 1. A lone level 0 slot is still taken, because
    // nothing is kept yet.
    for (size_t i = 0; i < slots_.size(); ++i) {
        const CharObject* c = player_->slotById(slots_[i]->id);
        const CharObject* kept = best < 0 ? nullptr : player_->slotById(slots_[static_cast<size_t>(best)]->id);
        if (c && (!kept || c->lv > kept->lv)) best = static_cast<int>(i);
    }
    // Going through the callback gives the highlight and the details together. With no slot at
    // all, best stays -1 and no button is marked.
    if (best >= 0) createcharHeroCallback(slots_[static_cast<size_t>(best)]);
    // A settings or data file found damaged at start-up was rebuilt: say so here.
    if (store_) tellDamaged(true);
}

// Creates the rows with placeholder content that updateUI later fills by index, so each vector
// must hold its full count in order. The early return keeps a second call from doubling them.
void createchar::iniUI() {
    if (!slots_.empty()) return;
    std::vector<eng::RefPtr<eng::MenuItem>> slotItems;
    for (int i = 0; i < kSlots; ++i) {
        // One number serves twice: slot i + 1 is both the save slot and the catalog id of its
        // hero, so the third button shows hero 3.
        const HeroObjectOpen* hero = player_->heroCatalog.find(i + 1);
        const CharObject* c = player_->slotById(i + 1);
        eng::RefPtr<ControlObject> b = ControlObject::create();
        // The slots stand 70 apart, at x 80, 150, 220, 290 and 360.
        b->setPro(i, "mvitem1.png", "mvitem0.png", nullptr, [this](eng::MenuItem* s) { createcharHeroCallback(s); },
                  80 + 70.0f * i, 80);
        b->setContentSize({60, 60});
        b->setAnchorPoint({0.5f, 0.5f});
        // A slot whose hero is not in the catalog gets type 0, which selects the herotype0 frames.
        b->kind = hero ? hero->type : 0;
        b->id = i + 1;
        // A slot without a saved character cannot be tapped; createcharHeroCallback applies the
        // same test whenever it resets the row.
        b->setEnabled(c != nullptr);
        eng::RefPtr<eng::Sprite> icon = getSprite(0, format("heroicon%d_dis.png", b->id), 30, 30);
        b->addChild(icon, -5);
        b->icon = icon.get();
        eng::RefPtr<eng::Sprite> overlay = getSprite(0, format("herotype%d_dis.png", b->kind), 55, 55);
        overlay->setScale(0.45f);
        b->addChild(overlay, 15);
        b->overlay = overlay.get();
        eng::RefPtr<eng::Label> level = makeLabel(format("%d", c ? c->lv : 0), kWhiteFont, 0.7f);
        // 0.35 is half the label's scale of 0.7, which puts the right edge at 50 whatever the
        // number of digits: a width of 40 is drawn 28 wide, centred at 36.
        level->setPosition(50 - 0.35f * level->contentSize().width, 20);
        b->addChild(level, 100, kLabelTag);
        // The vector holds a bare pointer; slotItems, and then the menu made from it, keep the
        // button alive.
        slots_.push_back(b.get());
        slotItems.push_back(b);
    }
    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create(slotItems);
    slotMenu->setPosition(0, 0);
    menus_.push_back(slotMenu.get());
    addChild(slotMenu, kMenuZ, kSlotMenuTag);

    std::vector<eng::RefPtr<eng::MenuItem>> ringItems;
    for (int j = 0; j < kRings; ++j) {
        eng::RefPtr<ControlObject> r = ControlObject::create();
        r->setPro(j, "mvitemvong1.png", "mvitemvong0.png", nullptr, [this](eng::MenuItem* s) { menuHeroCallback(s); },
                  40 + 43.0f * j, 240);
        // A ring without a hero is disabled, so the disabled image has to be the empty ring.
        r->setDisabledImage(eng::Sprite::create("mvitemvong0.png"));
        r->setContentSize({60, 60});
        r->setAnchorPoint({0.5f, 0.5f});
        r->setScale(0.6f);
        r->kind = j;
        // Rings start locked; updateUI enables those whose team hero the catalog knows.
        r->setEnabled(false);
        eng::RefPtr<eng::Sprite> icon = getSprite(0, "mvitemvonglock.png", 30, 30);
        r->addChild(icon, -5);
        r->icon = icon.get();
        rings_.push_back(r.get());
        ringItems.push_back(r);
    }
    eng::RefPtr<eng::Menu> ringMenu = eng::Menu::create(ringItems);
    ringMenu->setPosition(0, 0);
    menus_.push_back(ringMenu.get());
    addChild(ringMenu, kMenuZ, kRingMenuTag);

    std::vector<eng::RefPtr<eng::MenuItem>> manualItems;
    for (int k = 0; k < kManuals; ++k) {
        eng::RefPtr<ControlObject> m = ControlObject::create();
        // The manuals form a grid of two columns: k % 2 picks the column and k / 2 the row, so k =
        // 3 lands at 665, 245.
        m->setPro(k, "skillbkiconct.png", "skillbkiconct.png", nullptr, [this](eng::MenuItem* s) { menuBikipCallback(s); },
                  600 + 65.0f * (k % 2), 310 - 65.0f * (k / 2));
        m->setContentSize({90, 90});
        m->setAnchorPoint({0.5f, 0.5f});
        m->setScale(0.65f);
        m->kind = k;
        m->id = k + 1;
        m->setEnabled(false);
        eng::RefPtr<eng::Sprite> icon = getSprite(0, "skillbkicon1_1.png", 45, 45);
        m->addChild(icon, -5);
        m->icon = icon.get();
        eng::RefPtr<eng::Label> level = makeLabel("", kWhiteFont, 0.7f);
        level->setPosition(75, 20);
        m->addChild(level, 100, kLabelTag);
        manuals_.push_back(m.get());
        manualItems.push_back(m);
    }
    // The manual menu is never switched: its buttons stay disabled and only show levels.
    eng::RefPtr<eng::Menu> manualMenu = eng::Menu::create(manualItems);
    manualMenu->setPosition(0, 0);
    addChild(manualMenu, kMenuZ, kManualMenuTag);

    struct InfoLabel {
        int tag;
        float x, y;
    };
    // The y given here is final, since setLeft keeps it; x is worked out again each time a text is
    // set. The tag is how setLeft finds the label.
    for (const InfoLabel& i : {InfoLabel{kNameTag, 30, 380}, InfoLabel{kLevelTag, 30, 340}, InfoLabel{kPowerTag, 30, 300},
                               InfoLabel{kTypeTextTag, 65, 190}, InfoLabel{kHeroNameTag, 530, 410}}) {
        eng::RefPtr<eng::Label> l = makeLabel("", kButtonFont);
        l->setPosition(i.x, i.y);
        addChild(l, kInfoZ, i.tag);
    }
    // The type badge is a button: it opens the element chart.
    auto badge = eng::MenuItem::createWithFrames("herotype0.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    badge->setPosition(45, 185);
    badge->setTag(kBadgeTag);
    badge_ = badge.get();
    eng::RefPtr<eng::Menu> badgeMenu = eng::Menu::create({badge});
    badgeMenu->setPosition(0, 0);
    menus_.push_back(badgeMenu.get());
    addChild(badgeMenu, kInfoZ, kBadgeMenuTag);
}

// A label is placed by its middle, so its left edge is held by shifting it half its drawn width. A
// name 248 wide with a room of 186 is scaled to 0.75 and centred at 530 + 93 = 623.
void createchar::setLeft(int tag, const std::string& text, float x, float room) {
    auto* l = dynamic_cast<eng::Label*>(getChildByTag(tag));
    if (!l) return;
    l->setString(text);
    if (room > 0) {
        const float w = l->contentSize().width;
        // A short text sets the scale back to 1; otherwise it would keep the shrink of a longer
        // one shown before it.
        l->setScale(w > room ? room / w : 1.0f);
    }
    l->setPosition(x + scaledWidth(l) / 2, l->position().y);
}

void createchar::setOverlay(ControlObject* b, const std::string& frame) {
    if (auto* s = dynamic_cast<eng::Sprite*>(b->overlay)) s->setSpriteFrame(frame);
}

void createchar::setEnable(bool on) {
    // The back key stays on: with the element chart open it closes the chart.
    enabled_ = on;
    for (eng::Menu* m : menus_) m->setEnabled(on);
}

// Also called directly by setPlayer for the preselected slot, so it must not depend on a real
// touch.
void createchar::createcharHeroCallback(eng::MenuItem* sender) {
    auto* chosen = dynamic_cast<ControlObject*>(sender);
    if (!chosen || !player_) return;
    delegate_->openSound(kClick);
    // The whole row is reset first, which returns the former choice to its grey pictures and makes
    // it tappable again.
    for (ControlObject* b : slots_) {
        b->setEnabled(player_->slotById(b->id) != nullptr);
        b->setIcon(format("heroicon%d_dis.png", b->id));
        setOverlay(b, format("herotype%d_dis.png", b->kind));
    }
    // The selected button is disabled so that tapping it again does not rebuild the same view; the
    // reset above frees it once another slot is chosen.
    chosen->setEnabled(false);
    chosen->setIcon(format("heroicon%d.png", chosen->id));
    setOverlay(chosen, format("herotype%d.png", chosen->kind));
    updateUI(chosen->id);
}

// Refills the widgets that iniUI made, so iniUI must have run. An unknown slot leaves both the
// selection and the display as they were.
void createchar::updateUI(int slot) {
    const CharObject* c = player_ ? player_->slotById(slot) : nullptr;
    if (!c) {
        ENG_LOGW("character slots: no save slot %d", slot);
        return;
    }
    // slotById gives a plain pointer, while the active character is held as a shared one; the loop
    // finds the owner in the slot list so that both share the same record.
    for (const auto& s : player_->slots)
        if (s.get() == c) player_->character = s;

    // The old figure goes before the hero is looked up, so a slot without a catalog hero does not
    // keep showing the previous one.
    removeChildByTag(kFigureTag, true);
    const HeroObjectOpen* hero = player_->heroCatalog.find(slot);
    const int type = hero ? hero->type : 0;
    if (hero) {
        eng::RefPtr<eng::Node> figure = getAnimation(0, hero->id, 390, 175);
        figure->setScale(0.5f);
        addChild(figure, kFigureZ, kFigureTag);
    } else {
        ENG_LOGW("character slots: the hero catalog has no hero %d for slot %d", slot, slot);
    }
    // A missing hero gives an empty text, which clears the name of the slot shown before.
    setLeft(kHeroNameTag, hero ? hero->name : std::string(), 530, kHeroNameRoom);
    setLeft(kNameTag, c->name, 30);
    setLeft(kLevelTag, std::string(delegate_->getText(kLevelText)) + ": " + std::to_string(c->lv), 30);
    setLeft(kPowerTag, std::string(delegate_->getText(kPowerText)) + ": " + std::to_string(c->lc), 30);
    // Only the frame of the badge's picture changes; the button and its callback stay.
    if (auto* picture = dynamic_cast<eng::Sprite*>(badge_ ? badge_->normalImage() : nullptr))
        picture->setSpriteFrame(format("herotype%d.png", type));
    setLeft(kTypeTextTag, hero ? delegate_->getText(kTypeTextBase + type) : "", hero ? 75 : 65);

    const int team[kRings] = {c->hero1, c->hero2, c->hero3, c->hero4, c->hero5};
    // The rings follow the order hero1 to hero5. An id the catalog does not know shows as a locked
    // ring that cannot be tapped.
    for (int j = 0; j < kRings; ++j) {
        ControlObject* r = rings_[static_cast<size_t>(j)];
        // The id is stored on the ring because menuHeroCallback looks the hero up from it when
        // tapped.
        r->id = team[j];
        const HeroObjectOpen* member = player_->heroCatalog.find(team[j]);
        if (member) {
            r->setEnabled(true);
            // The frame follows the hero's star and the icon its id, so two heroes of equal star
            // share a frame.
            r->setNormal(format("mvitemvong%d.png", member->star));
            r->setIcon(format("heroiconvong%d.png", member->id));
        } else {
            r->setEnabled(false);
            r->setNormal("mvitemvong0.png");
            r->setIcon("mvitemvonglock.png");
        }
    }

    const int levels[kManuals] = {c->bk1, c->bk2, c->bk3, c->bk4};
    for (int k = 0; k < kManuals; ++k) {
        ControlObject* m = manuals_[static_cast<size_t>(k)];
        m->id = k + 1;
        m->value = levels[k];
        // The picture depends on both slot and manual: slot 3 with k = 1 shows skillbkicon3_2.png.
        m->setIcon(format("skillbkicon%d_%d.png", slot, k + 1));
        if (eng::Label* l = labelOf(m, kLabelTag)) {
            // A level below 1 is left blank instead of showing 0.
            l->setString(levels[k] < 1 ? std::string() : std::to_string(levels[k]));
            // Longer numbers grow to the left: a width of 20 centres the label at 67, and at its
            // scale of 0.7 the right edge falls at 74.
            l->setPosition(75 - 0.4f * l->contentSize().width, l->position().y);
        }
    }
}

void createchar::menuHeroCallback(eng::MenuItem* sender) {
    auto* r = dynamic_cast<ControlObject*>(sender);
    if (!r || !player_) return;
    delegate_->openSound(kClick);
    if (const HeroObjectOpen* hero = player_->heroCatalog.find(r->id)) delegate_->openMessage(hero->name.c_str());
}

void createchar::menuBikipCallback(eng::MenuItem*) {
    if (delegate_) delegate_->openSound(kClick);
}

void createchar::createcharSoundCallback(eng::MenuItem*) {
    if (!player_) return;
    delegate_->openSound(kClick);
    eng::AudioEngine& audio = services_->audio;
    // A missing picture does not stop the switch: the flag, the music and the saved setting still
    // change.
    auto* picture = dynamic_cast<eng::Sprite*>(sound_ ? sound_->normalImage() : nullptr);
    if (player_->sound) {
        player_->sound = false;
        if (picture) picture->setSpriteFrame("sound0.png");
        audio.stopMusic();
    } else {
        player_->sound = true;
        if (picture) picture->setSpriteFrame("sound1.png");
        // The volume is 0 when the game started with the music off; music
        // switched on must be heard.
        audio.setMusicVolume(kMusicVolume);
        audio.playMusic(kMusic, true);
    }
    // Saved last, so that the settings already carry the new flag.
    delegate_->saveConfig();
}

void createchar::createcharCloseCallback(eng::MenuItem*) {
    if (!delegate_) return;
    delegate_->openSound(kClick);
    // The delegate is copied to a local because the root layer holds this scene and removeModel
    // can end it; no member may be touched after that call.
    GameplayDelegate* d = delegate_;
    d->addModel(ModelNumber::kTitle, 0);
    d->removeModel(kModel, false, true);
}

void createchar::onKeyReleased(eng::Key k) {
    // The order counts: closeFront gets the key first and, if it returns true, the press ends
    // there. After that the key works only while the scene is enabled, so it does not leave during
    // a pending start.
    if (k != eng::Key::Back || BackKey::closeFront(this) || !enabled_) return;
    createcharCloseCallback(nullptr);
}

void createchar::menuGuideCallback(eng::MenuItem*) {
    if (!player_ || !player_->character) return;
    setEnable(false);
    // The type is looked up afresh from the active character; a hero missing from the catalog is
    // passed on as type 0.
    const HeroObjectOpen* hero = player_->heroCatalog.find(player_->character->id);
    OkNap(0, hero ? hero->type : 0);
}

// Serves as both opener and answer: menuGuideCallback calls it with code 0 to open the chart, and
// any other code closes the chart and gives the controls back.
void createchar::OkNap(int code, int value) {
    setEnable(false);
    if (code != 0) {
        removeChildByTag(kPopupTag, true);
        setEnable(true);
        return;
    }
    // One chart at a time. The controls stay off here, since the chart already open still has to
    // give them back.
    if (getChildByTag(kPopupTag)) return;
    eng::RefPtr<SinhkhacView> chart = SinhkhacView::create();
    if (!chart) {
        ENG_LOGE("character slots: the element chart could not be made");
        // With no chart there would be no answer to turn the controls on again.
        setEnable(true);
        return;
    }
    chart->setDelegate(delegate_);
    // The chart reports back to this scene through OkNap or CancelNap, so the receiver is set
    // before the chart is opened and added.
    chart->setNaptheDelegate(this);
    chart->setPlayer(player_);
    chart->openWorld(value);
    addChild(chart, kPopupZ, kPopupTag);
}

void createchar::OpenMess(const char* text) {
    if (delegate_) delegate_->openMessage(text);
}

void createchar::CancelNap() {
    removeChildByTag(kPopupTag, true);
    setEnable(true);
}

void createchar::createcharStartCallback(eng::MenuItem*) {
    // starting_ blocks a second start while the first still waits. It is cleared only when the
    // save failed; after a success the scene is replaced.
    if (starting_ || !player_ || !player_->character || !store_) return;
    starting_ = true;
    setEnable(false);
    delegate_->openSound(kClick);
    // Frame count and clock begin anew with each start, so a retry after a failed save does not
    // inherit the earlier wait.
    savingFrames_ = 0;
    savingSince_ = std::chrono::steady_clock::now();
    startWhenSaved();
}

// Called once by the start button and then by the scheduler each frame while the store reports
// Writing. The other two states end the wait, either back to the buttons or on to the city.
void createchar::startWhenSaved() {
    switch (store_->closed()) {
        case SaveStore::Closed::Writing:
            // The character closed last is still on its way to the disk: the
            // scene shows that the game is saving and looks again next frame,
            // for as long as the disk takes. Only frames that run far ahead
            // of the clock on the wall (in under half their own time) wait
            // for the rest at once, once the spinner has had its frames.
            if (++savingFrames_ > kSavingFrames) {
                // Frames are counted as sixtieths of a second. On the 31st look they stand for
                // about 517 ms, so the flush comes only if less than about 258 ms really passed; a
                // scene running at normal pace goes on polling.
                const auto ran = std::chrono::steady_clock::now() - savingSince_;
                const auto shown = std::chrono::microseconds(savingFrames_ * 1000000LL / 60);
                if (ran < shown / 2) {
                    store_->flush();
                    // The state is looked at again at once, so the outcome of the flush is handled
                    // here and not a frame later.
                    startWhenSaved();
                    return;
                }
            }
            showSaving(true);
            // The key check keeps a single callback scheduled, although this branch runs again
            // every frame.
            if (!isScheduled(kSavingKey)) schedule(kSavingKey, 0, [this](float) { startWhenSaved(); });
            return;
        case SaveStore::Closed::Failed:
            // Its files go to the writer again; the player, told, may start once they are on disk.
            unschedule(kSavingKey);
            showSaving(false);
            store_->writeClosedAgain();
            delegate_->openMessage(delegate_->getText(GameControl::kSaveFailedText));
            // Without clearing the flag and enabling the menus, the start button would stay dead
            // after a failed save.
            starting_ = false;
            setEnable(true);
            return;
        case SaveStore::Closed::Written: break;
    }
    // The polling stops before the character is opened; left scheduled, it could open the
    // character a second time.
    unschedule(kSavingKey);
    showSaving(false);
    // The model is filled before the city is added, so the city is made for an opened character.
    openCharacter();
    GameplayDelegate* d = delegate_;
    d->addModel(ModelNumber::kCity, 0);
    d->removeModel(kModel, false, true);
}

void createchar::showSaving(bool on) {
    if (!on) {
        removeChildByTag(kSavingTag, true);
        return;
    }
    // The waiting branch calls this every frame; the check keeps one spinner turning and writes
    // the log line once per wait.
    if (getChildByTag(kSavingTag)) return;
    // Beside the start button, on the grass, clear of the slot hero.
    eng::RefPtr<eng::Sprite> spinner = getSprite(kSavingTag, "mvloading.png", 585, 50);
    if (!spinner) return;
    ENG_LOGI("character slots: the character left is still being saved; the start waits");
    // A quarter turn each 0.8 seconds makes a full circle in 3.2.
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
    // One above the popup layer, so the spinner is drawn over a popup.
    addChild(spinner, kPopupZ + 1, kSavingTag);
}

// The order is fixed: settle the name, reset the model, read or create the goods, read the
// remaining files, then mark the slot as open.
void createchar::openCharacter() {
    // The local shared pointer keeps the record alive while beginCharacter resets the model around
    // it.
    std::shared_ptr<CharObject> slot = player_->character;
    // A name shorter than four bytes becomes the default name.
    if (slot->name.size() < 4) {
        slot->name = delegate_->getText(kDefaultNameText);
        if (slot->name.size() > CharObject::kNameBytes) slot->name.resize(CharObject::kNameBytes);
    }
    // Nothing of a character opened before may stay in the model.
    player_->beginCharacter(slot);

    // A played character's heroes and items are read with its other files;
    // a new one is given them first.
    const bool played = slot->iscreate;
    // played was taken before startingGoods sets iscreate, so a first start does not count as
    // played here. filesOk gathers the outcome of the reads for tellDamaged.
    bool filesOk = true;
    if (played)
        filesOk = store_->readKinds(ReadAt::PlayedStart, *player_);
    else
        startingGoods(*slot);
    // The read stands left of && so that it runs even after the first one failed; the other way
    // round a damaged hero file would also leave these files unread.
    filesOk = store_->readKinds(ReadAt::CharacterStart, *player_) && filesOk;
    // A temporary object does its work inside setPlayer and is gone after this statement; it comes
    // after the reads because it works on the loaded model.
    RankClass(*store_, services_->random, services_->clock).setPlayer(player_);
    tellDamaged(filesOk);
    // Set only now, when the reads and the starting goods are done.
    player_->slotOpen = true;
    ENG_LOGI("character %d opened: %zu heroes, %zu items, %zu quests, %zu houses", slot->id, player_->heroes.size(),
             player_->store.size(), player_->quests.size(), player_->houses.size());
}

void createchar::startingGoods(CharObject& c) {
    // A first start never writes over a played character's heroes or items,
    // and its three files are written together.
    store_->keepAsideBeforeFirstStart(c.id);
    // The step lives until the function returns, so the hero, item and slot saves below all fall
    // inside it. Ending its scope earlier would split them.
    SaveStep step(delegate_);
    if (HeroObjectOpen* entry = player_->heroCatalog.find(c.hero1)) {
        // newHero can return null; then neither a place nor lc is set and the items are still
        // given.
        if (HeroObject* hero = delegate_->newHero(entry)) {
            hero->status = kStartHeroPlace;
            // The hero's lc is added to the character's with sat::kScore as the limit, so the sum
            // stops there.
            c.lc = sat::add(c.lc, hero->lc, sat::kScore);
        }
    } else {
        ENG_LOGE("character %d: the hero catalog has no starting hero %d; the character starts without one", c.id,
                 c.hero1);
    }
    delegate_->saveHeroOpen();
    for (int i = 0; i < kStartingCount; ++i) {
        ItemObjectOpen* entry = player_->itemCatalog.find(kStartingItems[i].id);
        // A missing item does not shift the others: without the second entry the third would still
        // be passed as position 3 of 8.
        if (!entry) {
            ENG_LOGE("character %d: the item catalog has no starting item %d; it is left out", c.id,
                     kStartingItems[i].id);
            continue;
        }
        delegate_->newItem(entry, 1, kStartingItems[i].count, i + 1, kStartingCount);
    }
    delegate_->saveItemOpen();
    // Set before saveData so that the flag is saved along with the goods; the next start then
    // takes the branch for played characters.
    c.iscreate = true;
    delegate_->saveData();
}

void createchar::tellDamaged(bool filesOk) {
    // A failed read alone raises no toast: the message below depends on the list of files kept
    // aside.
    if (filesOk && store_->keptAside().empty()) return;
    for (const std::string& path : store_->keptAside()) ENG_LOGW("character files: %s was damaged and kept aside", path.c_str());
    if (!store_->keptAside().empty()) {
        // The store never writes over a damaged file: it is kept beside the new one.
        // A rebuilt slot record whose character's files were kept says so.
        const bool kept = !store_->keptCharacters().empty();
        // The text is chosen before the list is cleared. Clearing it means setPlayer reports
        // damage from start-up and a later call from openCharacter reports only what was added
        // since.
        delegate_->openMessage(delegate_->getText(kept ? kRebuiltSlotText : kDamagedFileText));
        store_->clearKeptAside();
    }
}
