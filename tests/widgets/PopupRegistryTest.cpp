// Every popup of the game built on the program's own built assets, at the
// two window sizes and in both text languages (the registered ones walked
// from the route table with their rows' samples): none may ask the frame cache
// for a frame the sheets lack, nor lay out a code point its font lacks
// (both are logged, and this test reads the log).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "battle/OpenOver.h"
#include "battle/OpenPause.h"
#include "city/OpenLanguge.h"
#include "city/SinhkhacView.h"
#include "city/city.h"
#include "harness/Harness.h"
#include "scene/MenuItem.h"
#include "heroes/HeroView.h"
#include "items/ListItemByType.h"
#include "items/ShopView.h"
#include "items/ShopViewGo.h"
#include "modes/board.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/ArchiObjectOpen.h"
#include "shell/codes/BattleMode.h"
#include "shell/root/GameControl.h"
#include "shell/model/ItemObjectOpen.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "shell/model/SkillObject.h"
#include "support/BuiltAssets.h"
#include "support/PopupWalk.h"
#include "support/ScreenChecks.h"
#include "topup/OpenGold.h"
#include "topup/RecordingPlatformBridge.h"
#include "widgets/BackKey.h"
#include "widgets/ItemView.h"
#include "widgets/ItemViewSelect.h"

namespace {

// The log lines that mean a popup showed something the assets lack.
bool isMissingAsset(const std::string& line) {
    return (line.find("sprite frame ") != std::string::npos && line.find(" not found") != std::string::npos) ||
           line.find("no glyph for U+") != std::string::npos ||
           (line.find("font ") != std::string::npos && line.find("file missing") != std::string::npos);
}

// Takes the answers of the standalone popups and does nothing with them.
class QuietOwner : public NaptheDelegate {
public:
    void OkNap(int, int) override {}
    void OpenMess(const char*) override {}
    void CancelNap() override {}
};

// Stands in for the battle scene under the result and pause popups: the
// model's services go to the root layer, the reports are dropped.
class BattleStandIn : public ActionDelegate {
public:
    explicit BattleStandIn(GameControl& root) : root_(root) {}
    void actionDelegate(int, int) override {}
    const char* getText(int id) override { return root_.getText(id); }
    void openMessage(const char* text) override { root_.openMessage(text); }
    int getExp(int level) override { return root_.getExp(level); }
    eng::Node* getAnimationDelegate(int, int, float, float) override { return nullptr; }
    void viewDialog(int, int, const char*, bool) override {}
    HeroObject* newHero(HeroObjectOpen* e) override { return root_.newHero(e); }
    ItemObject* newItem(ItemObjectOpen* e, int l, int c, int i, int t) override { return root_.newItem(e, l, c, i, t); }
    bool checkCountItem(int type, int n, int cap) override { return root_.checkCountItem(type, n, cap); }
    bool checkCountHero(int n, int cap) override { return root_.checkCountHero(n, cap); }
    void viewSkill(int, SkillObject*, int, int, int, bool) override {}
    void viewItem(int, ItemObject*, bool) override {}

private:
    GameControl& root_;
};

struct Setting {
    int width, height, language;
};

class PopupRegistry : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        NEED_ASSETS();
        const Setting s = GetParam();
        eng::HarnessOptions o;
        o.width = s.width;
        o.height = s.height;
        o.assetRoot = BELQ_BUILD_ASSETS;
        h = std::make_unique<eng::Harness>(o);
        const std::string settings = "<?xml version=\"1.0\"?>\n<at>\n\t<a auto=\"false\" sound=\"false\" soundeff=\"false\" languge=\"" +
                                     std::to_string(s.language) + "\" />\n</at>\n";
        h->files().writeAtomic(h->files().writablePathFor("\\belqorin5cf.xml"), settings);
        app = std::make_unique<AppDelegate>(GameServices{h->files(), h->random(), h->clock(), h->audio()}, &bridge);
        ASSERT_TRUE(app->launch(h->director()));
        root = app->gameControl();
        h->advance(5.0);
        ASSERT_EQ(root->currentModel(), ModelNumber::kTitle);
        ASSERT_EQ(model().languge, s.language);

        // A character far enough on for every feature and stage to be open.
        PlayerClass& m = model();
        std::shared_ptr<CharObject> slot = m.slots.at(0);
        slot->iscreate = true;
        slot->name = "Lan";
        slot->lv = 60;
        slot->money = 5000;
        slot->gold = 500;
        slot->vuotaiid = 8;
        m.beginCharacter(slot);
        root->saveStore().readKinds(ReadAt::PlayedStart, m);
        ASSERT_TRUE(root->saveStore().readKinds(ReadAt::CharacterStart, m));
        int place = 0;
        for (const auto& entry : m.heroCatalog) {
            HeroObject* hero = root->newHero(entry.get());
            ASSERT_NE(hero, nullptr);
            hero->status = ++place;
            if (place == 5) break;
        }
        m.slotOpen = true;
        root->addModel(ModelNumber::kCity, 0);
        root->removeModel(ModelNumber::kTitle, true, true);
        c = dynamic_cast<city*>(root->getChildByTag(ModelNumber::kCity));
        ASSERT_NE(c, nullptr);
        h->advance(1.0);
        // Each name and code point is logged once per run: one the loading
        // or the city had already shown would go unseen in a popup.
        for (const auto& line : h->logRecords()) EXPECT_FALSE(isMissingAsset(line.text)) << "before any popup: " << line.text;
    }

    void TearDown() override {
        if (app) app->shutdown();
    }

    PlayerClass& model() { return root->model(); }

    // Builds one popup, lets its opening run, checks the log since, then
    // lets the popup go.
    void check(const std::string& name, const std::function<void()>& open, const std::function<void()>& close) {
        SCOPED_TRACE(name);
        const size_t from = h->logRecords().size();
        open();
        h->advance(1.5);
        std::vector<eng::LogRecord> lines = h->logRecords();
        for (size_t i = from; i < lines.size(); ++i)
            EXPECT_FALSE(isMissingAsset(lines[i].text)) << name << ": " << lines[i].text;
        close();
        h->advance(0.5);
        ++built;
    }

    // A standalone popup on the city, as the scene that owns it would hold it.
    void checkChild(const std::string& name, const std::function<eng::RefPtr<eng::Node>()>& make) {
        constexpr int kTag = 9100;
        check(name,
              [&] {
                  eng::RefPtr<eng::Node> p = make();
                  ASSERT_TRUE(p) << name << " was not made";
                  c->addChild(p, 3000, kTag);
              },
              [&] { c->removeChildByTag(kTag, true); });
    }

    // A stack of every catalog item in the store, so that lists and pickers are filled.
    void giveEveryItem() {
        for (const auto& entry : model().itemCatalog) ASSERT_NE(root->newItem(entry.get(), 1, 2, 1, 1), nullptr);
        h->advance(6.0);  // the received toasts go
    }

    // Reports every fault the screen checks find on the popup.
    static void expectClean(const screencheck::Screen& screen, eng::Node* popup, const std::string& name) {
        for (const std::string& f : screen.texts(popup)) ADD_FAILURE() << name << ": " << f;
        for (const std::string& f : screen.buttons(popup)) ADD_FAILURE() << name << ": " << f;
    }

    // The close control the player sees on a popup: its front-most live
    // button that is a back-key target.
    static eng::MenuItem* closeControl(const screencheck::Screen& screen, eng::Node* popup) {
        eng::MenuItem* found = nullptr;
        for (eng::MenuItem* b : screen.buttonsUnder(popup))
            if (dynamic_cast<BackTarget*>(b) && screencheck::Screen::live(b)) found = b;
        return found;
    }

    RecordingPlatformBridge bridge;
    std::unique_ptr<eng::Harness> h;
    std::unique_ptr<AppDelegate> app;
    GameControl* root = nullptr;
    city* c = nullptr;
    int built = 0;
};

TEST_P(PopupRegistry, EveryPopupBuildsWithNoMissingFrameOrGlyph) {
    PlayerClass& m = model();

    // Every registered popup, with each of its row's sample arguments.
    const popupwalk::Walk walk = popupwalk::walk(c->routes(), m);
    EXPECT_EQ(walk.missing, std::vector<int>{}) << "popups with no sample arguments and no exemption";
    for (const popupwalk::Visit& v : walk.visits) {
        check(v.name(), [&] { EXPECT_TRUE(c->openPopup(v.tag, v.args, false, true)); },
              [&] {
                  c->removePopup(v.tag);
                  c->setEnable(true);
              });
    }

    // The formation scene over the city, on the character's five placed heroes.
    check("formation scene", [&] { root->addModel(ModelNumber::kFormation, ModelNumber::kCity); },
          [&] { root->removeModel(ModelNumber::kFormation, false, true); });

    // The hero screen's five tabs, and its item chooser for each kind of item it asks for.
    if (c->routes().popup(PopupTag::kHeroScreen)) {
        ASSERT_TRUE(c->openPopup(PopupTag::kHeroScreen, {m.heroes.front()->idrd}, false, true));
        auto* screen = dynamic_cast<HeroView*>(c->getChildByTag(PopupTag::kHeroScreen));
        ASSERT_NE(screen, nullptr);
        for (HeroView::Tab tab : {HeroView::Tab::Skills, HeroView::Tab::Star, HeroView::Tab::Items,
                                  HeroView::Tab::Bonds, HeroView::Tab::Level})
            check("hero screen tab " + std::to_string(static_cast<int>(tab)), [&] { screen->menuTabCallback(tab); }, [] {});
        for (int itemType : {11, 12, 13, 14})
            check("hero screen chooser " + std::to_string(itemType), [&] { screen->OkNap(0, itemType); },
                  [&] { screen->CancelNap(); });
        c->removePopup(PopupTag::kHeroScreen);
        c->setEnable(true);
    }

    // The message and the confirm dialog.
    for (bool two : {false, true}) {
        check(two ? "confirm dialog" : "message dialog", [&] { c->viewDialog(1, 0, m.getText(1), two); },
              [&] { c->removeChildByTag(city::kDialogTag, true); });
    }

    // Every catalog item (each has its own picture and name): its received
    // toast and its information popup; the first of each item type also
    // from every place the popup opens from, each with its own buttons.
    std::set<int> types;
    for (const auto& entry : m.itemCatalog) {
        const std::string name = "item " + std::to_string(entry->id);
        ItemObject* item = nullptr;
        check(name + " toast", [&] { item = root->newItem(entry.get(), 1, 1, 1, 1); }, [] {});
        ASSERT_NE(item, nullptr) << name;
        std::vector<std::pair<int, bool>> opens = {{ItemViewCode::kHeroItemTab, false}};
        if (types.insert(entry->type).second) {
            opens.insert(opens.end(), {{ItemViewCode::kWarBagSlot, true}, {ItemViewCode::kStoreBesideBag, true}, {ItemViewCode::kForgeSlot, true}});
            for (int code = ItemViewCode::kHeroItemTab; code <= ItemViewCode::kForgeTabLast; ++code) opens.push_back({code, true});
        }
        for (auto [code, buttons] : opens) {
            check(name + " view " + std::to_string(code) + (buttons ? " with buttons" : ""),
                  [&] { c->viewItem(code, item, buttons); }, [&] { c->removeChildByTag(city::kItemTag, true); });
        }
    }

    // Every skill at its first level; the first of each skill type also at its last.
    std::set<int> skillTypes;
    for (const auto& skill : m.skillCatalog) {
        std::vector<int> levels = {1};
        if (skillTypes.insert(skill->type).second) levels.push_back(10);
        for (int level : levels) {
            check("skill " + std::to_string(skill->id) + " level " + std::to_string(level),
                  [&] { c->viewSkill(10000, skill.get(), level, 2, 10, true); },
                  [&] { c->removeChildByTag(city::kSkillTag, true); });
        }
    }

    // The quest-done banner of every quest.
    ASSERT_FALSE(m.quests.empty());
    for (const auto& quest : m.quests) {
        check("quest banner " + std::to_string(quest->id), [&] { root->openArchi(quest->id); },
              [&] { root->removeChildByTag(GameControl::kBannerTag, true); });
    }

    // The popups of the title, the slot scene and the battle.
    QuietOwner owner;
    checkChild("language popup", [&] {
        eng::RefPtr<OpenLanguge> p = OpenLanguge::create();
        p->setDelegate(&owner);
        p->setPlayer(&m);
        return eng::RefPtr<eng::Node>(p);
    });
    for (int marked = 1; marked <= 8; ++marked) {
        checkChild("element chart " + std::to_string(marked), [&] {
            eng::RefPtr<SinhkhacView> p = SinhkhacView::create();
            p->setDelegate(root);
            p->setNaptheDelegate(&owner);
            p->setPlayer(&m);
            p->openWorld(marked);
            return eng::RefPtr<eng::Node>(p);
        });
    }
    // The shop's purchase popup of every entry the shop sells, at its lowest and highest level.
    for (const auto& entry : m.itemCatalog) {
        if (entry->type < ShopView::kFirstType) continue;
        for (int level : {entry->lvmin, entry->lvmax}) {
            checkChild("shop purchase " + std::to_string(entry->id) + " level " + std::to_string(level), [&] {
                entry->lvshop = level;
                entry->countshop = 3;
                entry->isshop = true;
                eng::RefPtr<ShopViewGo> p = ShopViewGo::create();
                p->setDelegate(c);
                p->setNaptheDelegate(&owner);
                p->setPlayer(&m);
                EXPECT_TRUE(p->openWorld(entry->id));
                return eng::RefPtr<eng::Node>(p);
            });
        }
    }
    // The item chooser and the list of one type, as their owners hold them:
    // with stacks to show (every catalog item was given above) and without.
    for (int type : {11, 12, 99}) {
        checkChild("item chooser " + std::to_string(type), [&] {
            eng::RefPtr<ItemViewSelect> p = ItemViewSelect::create();
            p->setDelegate(c);
            p->setNaptheDelegate(&owner);
            p->setPlayer(&m);
            p->openWorld(type);
            return eng::RefPtr<eng::Node>(p);
        });
        checkChild("item list " + std::to_string(type), [&] {
            eng::RefPtr<ListItemByType> p = ListItemByType::create();
            p->setDelegate(c);
            p->setPlayer(&m);
            p->setItemType(type);
            return eng::RefPtr<eng::Node>(p);
        });
    }
    BattleStandIn battle(*root);
    checkChild("pause popup", [&] {
        eng::RefPtr<OpenPause> p = OpenPause::create();
        p->setDelegate(&battle);
        p->setPlayer(&m);
        return eng::RefPtr<eng::Node>(p);
    });
    for (bool win : {true, false}) {
        checkChild(win ? "result popup, won" : "result popup, lost", [&] {
            m.battleMode = BattleMode::kCampaign;
            m.battleTarget = 1;
            m.win = win;
            m.battleGrade = 3;
            m.expTally = 100;
            m.goldTally = 100;
            m.killCount = 2;
            m.enemyCount = 2;
            eng::RefPtr<OpenOver> p = OpenOver::create(h->random());
            p->setDelegate(&battle);
            p->setPlayer(&m);
            return eng::RefPtr<eng::Node>(p);
        });
    }

    // The arena, a root scene of its own, with the rounds popup of an entrant.
    check("arena", [&] { c->leaveFor(ModelNumber::kArena); }, [] {});
    auto* arena = dynamic_cast<board*>(root->getChildByTag(ModelNumber::kArena));
    ASSERT_NE(arena, nullptr);
    check("arena rounds popup", [&] { arena->menuBoardCallback(); },
          [&] { arena->actionDelegate(board::kRoundsPopupTag, 0); });
    EXPECT_GT(built, 0);
}

// What the player sees of every registered popup, opened with each of its
// row's samples on a character with a stack of every item: no text stands
// off its plate or button or under another button, every enabled button
// shows at its centre, none overlaps another, is cut by its list or crosses
// its panel's rim. Each popup then closes by the back key, and again by the
// close control the player sees, and the city is on again after either.
TEST_P(PopupRegistry, EveryRegisteredPopupIsCleanAndClosesByTheBackKeyAndByItsCloseControl) {
    PlayerClass& m = model();
    giveEveryItem();
    const popupwalk::Walk walk = popupwalk::walk(c->routes(), m);
    ASSERT_FALSE(walk.visits.empty());
    for (const popupwalk::Visit& v : walk.visits) {
        SCOPED_TRACE(v.name());
        for (bool byBackKey : {true, false}) {
            ASSERT_TRUE(c->openPopup(v.tag, v.args, false, true));
            h->advance(1.5);
            eng::Node* popup = c->getChildByTag(v.tag);
            ASSERT_NE(popup, nullptr);
            screencheck::Screen screen(*h, BELQ_BUILD_ASSETS);
            if (byBackKey) expectClean(screen, popup, v.name());
            if (const popupwalk::Exemption* e = popupwalk::closingExemption(v.tag)) {
                SCOPED_TRACE(e->reason);
                c->removePopup(v.tag);
                c->setEnable(true);
                break;
            }
            if (byBackKey) {
                h->back();
            } else {
                eng::MenuItem* control = closeControl(screen, popup);
                EXPECT_NE(control, nullptr) << v.name() << " shows no close control";
                if (control) {
                    EXPECT_TRUE(h->tap(control)) << v.name() << ": " << h->lastError();
                }
            }
            h->advance(1.0);
            EXPECT_EQ(c->getChildByTag(v.tag), nullptr) << v.name() << (byBackKey ? " stays open on the back key" : " stays open on its close control");
            EXPECT_TRUE(c->isEnable()) << v.name();
            if (c->getChildByTag(v.tag)) c->removePopup(v.tag);
            c->setEnable(true);
            h->advance(0.1);
        }
    }
}

// The popups the city opens itself over its feature popups: the item
// popup from every place it opens from with its buttons (the first item of
// each type), the skill popup and both dialogs; clean, and closed by the
// back key as by a tap anywhere or their buttons.
TEST_P(PopupRegistry, TheCitysItemSkillAndDialogPopupsAreCleanAndCloseByTheBackKey) {
    PlayerClass& m = model();
    giveEveryItem();
    struct Open {
        std::string name;
        std::function<void()> open;
        int tag;
    };
    std::vector<Open> opens;
    std::set<int> types;
    for (const auto& item : m.store) {
        const ItemObjectOpen* entry = m.itemCatalog.find(item->id);
        if (!entry || !types.insert(entry->type).second) continue;
        std::vector<int> codes = {ItemViewCode::kWarBagSlot, ItemViewCode::kStoreBesideBag, ItemViewCode::kForgeSlot};
        for (int code = ItemViewCode::kHeroItemTab; code <= ItemViewCode::kForgeTabLast; ++code) codes.push_back(code);
        for (int code : codes) {
            ItemObject* it = item.get();
            opens.push_back({"item " + std::to_string(item->id) + " view " + std::to_string(code),
                             [this, code, it] { c->viewItem(code, it, true); }, city::kItemTag});
        }
    }
    SkillObject* skill = m.skillCatalog.empty() ? nullptr : m.skillCatalog.begin()->get();
    ASSERT_NE(skill, nullptr);
    opens.push_back({"skill popup", [this, skill] { c->viewSkill(10000, skill, 1, 2, 10, true); }, city::kSkillTag});
    for (bool two : {false, true})
        opens.push_back({two ? "confirm dialog" : "message dialog",
                         [this, two] { c->viewDialog(1, 0, model().getText(1), two); }, city::kDialogTag});
    for (const Open& o : opens) {
        SCOPED_TRACE(o.name);
        c->setEnable(false);
        o.open();
        h->advance(1.0);
        eng::Node* popup = c->getChildByTag(o.tag);
        ASSERT_NE(popup, nullptr);
        screencheck::Screen screen(*h, BELQ_BUILD_ASSETS);
        expectClean(screen, popup, o.name);
        h->back();
        h->advance(1.0);
        EXPECT_EQ(c->getChildByTag(o.tag), nullptr) << o.name << " stays open on the back key";
        c->removeChildByTag(o.tag, true);
        c->setEnable(true);
    }
}

// The popups that registered popups open over themselves: the card entry
// of every card value, the shop's purchase popup and the hero screen's item
// chooser of each kind. Each is clean, and the back key closes it alone,
// leaving the popup under it open.
TEST_P(PopupRegistry, ChildPopupsAreCleanAndTheBackKeyClosesOnlyThem) {
    PlayerClass& m = model();
    giveEveryItem();
    struct Child {
        std::string name;
        int parent;
        PopupArgs args;
        std::function<void(eng::Node* parent)> open;
        int tag;
    };
    std::vector<Child> children;
    for (int index = 0; index < OpenGold::kCardValues; ++index)
        children.push_back({"card entry " + std::to_string(index), PopupTag::kCardTopUp, {},
                            [this, index](eng::Node*) { c->callPopup(PopupTag::kCardTopUp, index); }, OpenGold::kEntryTag});
    children.push_back({"shop purchase", PopupTag::kShop, {},
                        [this](eng::Node*) {
                            for (const auto& entry : model().itemCatalog)
                                if (entry->isshop && entry->countshop > 0) {
                                    c->callPopup(PopupTag::kShop, entry->id);
                                    return;
                                }
                        },
                        ShopView::kChildTag});
    for (int type : {11, 12, 13, 14})
        children.push_back({"item chooser " + std::to_string(type), PopupTag::kHeroScreen, {m.heroes.front()->idrd},
                            [type](eng::Node* parent) {
                                if (auto* screen = dynamic_cast<HeroView*>(parent)) screen->OkNap(0, type);
                            },
                            HeroView::kChooserTag});
    for (const Child& k : children) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(c->openPopup(k.parent, k.args, false, true));
        h->advance(1.5);
        eng::Node* parent = c->getChildByTag(k.parent);
        ASSERT_NE(parent, nullptr);
        k.open(parent);
        h->advance(1.0);
        eng::Node* child = parent->getChildByTag(k.tag);
        ASSERT_NE(child, nullptr) << k.name << " did not open";
        screencheck::Screen screen(*h, BELQ_BUILD_ASSETS);
        expectClean(screen, child, k.name);
        h->back();
        h->advance(1.0);
        EXPECT_EQ(parent->getChildByTag(k.tag), nullptr) << k.name << " stays open on the back key";
        EXPECT_EQ(c->getChildByTag(k.parent), parent) << "the popup under " << k.name << " stays";
        c->removePopup(k.parent);
        c->setEnable(true);
        h->advance(0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, PopupRegistry,
                         ::testing::Values(Setting{800, 480, 0}, Setting{800, 480, 1}, Setting{1600, 960, 0},
                                           Setting{1600, 960, 1}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.language == 1 ? "_vi" : "_en");
                         });

}  // namespace
