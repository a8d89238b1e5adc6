// Opening a character from the slot scene's start button: a new character's
// starting hero and goods and its files made from the templates; a known
// one read back exactly; nothing of a character opened before left in the
// model; names, ads flag, damaged or missing files and a missing catalog hero.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <pugixml.hpp>

#include "city/city.h"
#include "city/createchar.h"
#include "shell/codes/ModelNumber.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "support/FrontEndWorld.h"
#include "support/GatedDisk.h"
#include "support/TempDir.h"
#include "widgets/DialogItemGet.h"
#include "shell/save/SlotsFile.h"

using frontend::World;

namespace {

// Shows the slot scene with the given slot selected.
createchar* showSlot(World& w, int slot) {
    // When the slot scene is not up yet, model 10 goes in before model 1 comes out, so a test can
    // call this straight after toTitle() as well as after leaveCity().
    GameControl& root = w.root();
    if (!w.slots()) {
        root.addModel(10, 0);
        root.removeModel(1, false, true);
    }
    createchar* s = w.slots();
    // Slots count from 1 and buttons from 0: slot 3 presses button 2. A disabled button is left
    // alone, so the scene then comes back with the selection it already had.
    if (s && s->slotButtons()[static_cast<size_t>(slot - 1)]->isEnabled()) s->createcharHeroCallback(s->slotButtons()[static_cast<size_t>(slot - 1)]);
    return s;
}

// Taps start on the slot scene; the city (model 2) becomes current.
void start(World& w) {
    // A failed ASSERT in a helper returns from the helper only, not from the test. A test that
    // must stop there wraps the call in ASSERT_NO_FATAL_FAILURE.
    createchar* s = w.slots();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(w.harness().tap(s->startButton())) << w.harness().lastError();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kCity);
}

// Leaves the city with its close button: the character's files are written
// and the slot scene comes back.
void leaveCity(World& w) {
    auto* town = dynamic_cast<city*>(w.root().getChildByTag(ModelNumber::kCity));
    ASSERT_NE(town, nullptr);
    town->cityCloseCallback();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    ASSERT_FALSE(w.root().model().slotOpen);
    // Without this time passing, toasts of an earlier start could still be children of the root
    // and spoil the toast counts made after the next start.
    w.harness().advance(3.0);  // the item toasts go
}

// Copies the records themselves, not the pointers, so a snapshot keeps its values when the model
// changes later and comparisons go by content. The list must hold no null entries.
template <class T>
std::vector<T> copies(const PlayerClass::List<T>& list) {
    std::vector<T> out;
    for (const auto& p : list) out.push_back(*p);
    return out;
}

// The same snapshot for an id map, in the order items() gives, so two results are equal only when
// that order matches too.
template <class T>
std::vector<T> copies(const IdMap<T>& map) {
    std::vector<T> out;
    for (const auto& p : map.items()) out.push_back(*p);
    return out;
}

// Every record's attributes of an XML document, in document order.
std::vector<std::map<std::string, std::string>> records(const std::string& xml) {
    pugi::xml_document doc;
    // A parse error fails the test but does not end it: the loop below still runs over whatever
    // pugixml could build.
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::map<std::string, std::string>> out;
    for (pugi::xml_node a : doc.child("at").children("a")) {
        std::map<std::string, std::string> r;
        // Each record becomes a map sorted by attribute name, so the order of attributes within a
        // record does not matter to a comparison, while the order of the records does.
        for (pugi::xml_attribute at : a.attributes()) r[at.name()] = at.value();
        out.push_back(r);
    }
    return out;
}

// A missing template yields this marker instead of nothing, so a copy check cannot pass merely
// because the template and the saved file are both absent.
std::string asset(World& w, const std::string& name) { return w.files().readAsset(name).value_or("<missing>"); }

// Follows one first start from the model to the disk: first the hero and goods in memory, then the
// same data read back into a second model, then the saved files against the templates they were
// made from.
TEST(createcharOpening, ANewCharacterGetsItsHeroGoodsAndFilesFromTheTemplates) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    createchar* s = showSlot(w, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(m.character->id, 2);
    ASSERT_FALSE(m.character->iscreate);
    // Taken after the slot is selected and before the start, because the start adds the hero's lc
    // to the character's. The sum is checked below.
    const int lcBefore = m.character->lc;
    start(w);

    // This has to stop the test on failure, since heroes[0] is read next.
    ASSERT_EQ(m.heroes.size(), 1u);
    const HeroObject& hero = *m.heroes[0];
    EXPECT_EQ(hero.id, 2) << "slot n starts with catalog hero n";
    EXPECT_EQ(hero.status, 5);
    EXPECT_EQ(m.character->lc, lcBefore + hero.lc);
    EXPECT_TRUE(m.character->iscreate);
    EXPECT_EQ(m.character->name, w.root().getText(5)) << "an empty name becomes the default name";
    EXPECT_TRUE(m.slotOpen);
    EXPECT_TRUE(m.adsOn) << "no top-up points: ads";

    // Pairs of item id and count. The loop compares them by position, so the order of the store is
    // part of what is checked: first three of item 18, then one of item 28, and so on.
    const std::vector<std::pair<int, int>> goods = {{18, 3}, {28, 1}, {24, 5}, {19, 2}, {20, 5}, {21, 5}, {22, 5}, {23, 5}};
    ASSERT_EQ(m.store.size(), goods.size());
    for (size_t i = 0; i < goods.size(); ++i) {
        EXPECT_EQ(m.store[i]->id, goods[i].first) << i;
        EXPECT_EQ(m.store[i]->count, goods[i].second) << i;
        EXPECT_EQ(m.store[i]->lv, 1) << i;
    }
    // Toasts are told from the root's other children by their type, each match adding 1. Eight are
    // expected, one for each entry in goods.
    int toasts = 0;
    for (const auto& child : w.root().children()) toasts += dynamic_cast<DialogItemGet*>(child.get()) != nullptr;
    EXPECT_EQ(toasts, 8);

    // The files, read back as the next start will.
    SaveStore store(w.files());
    // An empty second model, so that nothing still held by the running game can make the checks on
    // the files pass.
    PlayerClass back;
    store.read(SlotsFile::kFile, back);
    ASSERT_NE(back.slotById(2), nullptr);
    EXPECT_TRUE(back.slotById(2)->iscreate);
    EXPECT_EQ(back.slotById(2)->lc, m.character->lc);
    // The character is set before readKinds() is called. Slot records are indexed from 0, so
    // slots[1] is slot 2.
    back.character = back.slots[1];
    EXPECT_TRUE(store.readKinds(ReadAt::PlayedStart, back));
    EXPECT_EQ(copies(back.heroes), copies(m.heroes));
    EXPECT_EQ(copies(back.store), copies(m.store));

    for (const char* kind : {"quest", "board", "world"})
        EXPECT_EQ(w.saved(SavedFiles::characterName(kind, 2)).value_or(""),
                  asset(w, std::string("belqorin5") + kind + ".xml"))
            << kind << " file is a copy of its template";
    // The house file is not a plain copy: house 1 starts at level 1. The template's records get
    // that one change and are then compared as records, so spacing and attribute order are free to
    // differ.
    auto house = records(w.saved(SavedFiles::characterName("house", 2)).value_or(""));
    auto houseTemplate = records(asset(w, "belqorin5house.xml"));
    ASSERT_EQ(house.size(), houseTemplate.size());
    for (auto& r : houseTemplate)
        if (r["id"] == "1") r["lv"] = "1";
    EXPECT_EQ(house, houseTemplate);

    auto worlds = records(asset(w, "belqorin5world.xml"));
    // The loop below uses one index for both lists, so their sizes must agree first. Heights are
    // turned over on loading: a template __y of 100 gives y = 415 - 100 = 315.
    ASSERT_EQ(m.worlds.size(), worlds.size());
    for (size_t i = 0; i < worlds.size(); ++i)
        EXPECT_FLOAT_EQ(m.worlds[i]->y, 415.0f - std::stof(worlds[i]["__y"])) << "world " << i;
    EXPECT_EQ(m.quests.size(), records(asset(w, "belqorin5quest.xml")).size());
    ASSERT_NE(m.houses.find(1), nullptr);
    EXPECT_EQ(m.houses.find(1)->lv, 1);
    EXPECT_EQ(m.ranking.size(), 30u) << "the rivals are built at the opening";
    EXPECT_TRUE(w.saved(SavedFiles::sharedName("rank"))) << "and the ranking file written";
    // The city is already the current model after the tap; the old scene is looked for only after
    // one more frame has run.
    w.harness().frame(1.0 / 60);
    EXPECT_EQ(w.slots(), nullptr) << "the slot scene is gone";
    EXPECT_NE(dynamic_cast<city*>(w.root().getChildByTag(ModelNumber::kCity)), nullptr) << "the city is shown";
}

// Plays slot 1, then slot 3, then slot 1 again in one running game, so the same model is refilled
// twice. The middle start shows leftovers, the last one shows losses.
TEST(createcharOpening, ASecondCharacterSeesNothingOfTheFirstAndTheFirstComesBackAsSaved) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    showSlot(w, 1);
    start(w);
    // Some progress of the first character.
    m.heroes[0]->lv = 9;
    // The changed values differ from those of a first start, where the first item counts 3 and
    // house 1 has level 1, so freshly made data cannot pass for the saved progress.
    m.store[0]->count = 7;
    m.quests.find(m.quests.items().front()->id)->isok = true;
    m.houses.find(1)->lv = 4;
    leaveCity(w);
    // Taken after leaving, while the model still holds the first character. They must be copies,
    // because the next start puts other records in the model.
    const auto heroes1 = copies(m.heroes);
    const auto store1 = copies(m.store);
    const auto quests1 = copies(m.quests);
    const auto houses1 = copies(m.houses);
    const auto entrants1 = copies(m.entrants);
    const auto worlds1 = copies(m.worlds);

    showSlot(w, 3);
    start(w);
    ASSERT_EQ(m.heroes.size(), 1u);
    EXPECT_EQ(m.heroes[0]->id, 3);
    // Two characters can own items of the same id, as the starting goods show, so the comparison
    // uses idrd, which must differ between the two.
    for (const auto& it : m.store)
        for (const ItemObject& old : store1) EXPECT_NE(it->idrd, old.idrd) << "no item of the first character";
    EXPECT_EQ(m.store.size(), 8u);
    EXPECT_FALSE(m.quests.items().front()->isok);
    EXPECT_EQ(m.houses.find(1)->lv, 1);
    EXPECT_EQ(m.worlds.size(), worlds1.size()) << "not doubled";
    EXPECT_EQ(m.quests.size(), quests1.size());
    EXPECT_EQ(m.ranking.size(), 30u) << "the ranking is rebuilt, not appended to";
    EXPECT_TRUE(m.warBag.empty());
    EXPECT_FALSE(m.warBagLoaded);
    leaveCity(w);

    showSlot(w, 1);
    // Counts all children of the root, not just toasts, and serves only the failure text at the
    // end.
    const int toastsBefore = static_cast<int>(w.root().children().size());
    start(w);
    EXPECT_EQ(copies(m.heroes), heroes1);
    EXPECT_EQ(copies(m.store), store1);
    EXPECT_EQ(copies(m.quests), quests1);
    EXPECT_EQ(copies(m.houses), houses1);
    EXPECT_EQ(copies(m.entrants), entrants1);
    EXPECT_EQ(copies(m.worlds), worlds1);
    int toasts = 0;
    for (const auto& child : w.root().children()) toasts += dynamic_cast<DialogItemGet*>(child.get()) != nullptr;
    EXPECT_EQ(toasts, 0) << "a known character gets no starting goods (" << toastsBefore << " children before)";
}

// The saved gold of slot 1 as a new start would read it.
int savedGold(eng::FileSystem& files) {
    PlayerClass back;
    SaveStore(files).read(SlotsFile::kFile, back);
    // A data file without slot 1 gives -1, so the caller's comparison fails with a readable number
    // instead of following a null pointer.
    return back.slotById(1) ? back.slotById(1)->gold : -1;
}

// The game with its saves on a disk the test holds, written by the writer
// thread as the program's are, slot 1 started and on disk.
struct HeldSaves {
    // The order of these members matters. The disk and the world are built on the directory's
    // path, and reopen on the disk. Destruction runs backwards, so reopen goes first, before the
    // world is torn down and while the disk still exists.
    TempDir saves;
    testsupport::GatedDisk disk{testsupport::builtAssets(), saves.path()};
    World w{saves.path()};
    testsupport::GatedDisk::Reopen reopen{disk};
    // Null until startSlot1() has run; it then points into w, so it must not be used beyond the
    // life of this struct.
    PlayerClass* m = nullptr;

    void startSlot1() {
        w.toTitle(&disk, true);
        m = &w.root().model();
        showSlot(w, 1);
        start(w);
        // Waits for the files of the first start, so that a test which then holds or fills the
        // disk begins with a complete save and affects only what it writes itself.
        w.root().saveStore().flush();
    }
};

TEST(createcharOpening, LeavingDoesNotWaitForTheDiskAndTheNextStartWaitsForTheCharacterLeft) {
    NEED_ASSETS();
    HeldSaves held;
    // Stops the test if slot 1 did not start; otherwise the steps below would run on a game that
    // is not in the city.
    ASSERT_NO_FATAL_FAILURE(held.startSlot1());
    World& w = held.w;
    testsupport::GatedDisk& disk = held.disk;
    PlayerClass& m = *held.m;

    disk.open = false;
    // Changed while the disk is already held, so finding 4321 in the file later proves that the
    // save made on leaving got through.
    m.character->gold = 4321;
    leaveCity(w);  // a second of frames goes by with the disk held
    EXPECT_EQ(w.root().saveStore().closed(), SaveStore::Closed::Writing);
    createchar* s = showSlot(w, 1);
    ASSERT_NE(s, nullptr);
    // Calls the callback directly because start() requires the city to be current at once, and
    // here the opening has to be put off.
    s->createcharStartCallback(nullptr);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots) << "the start waits for the saves";
    EXPECT_NE(s->getChildByTag(createchar::kSavingTag), nullptr) << "and shows that the game is saving";
    w.harness().frame(1.0 / 60);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);

    disk.open = true;
    // Flushing lets the pending saves finish. The single frame after it then opens the character
    // without a second press: the waiting start goes on by itself.
    w.root().saveStore().flush();
    w.harness().frame(1.0 / 60);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity) << "on disk: the character opens";
    EXPECT_EQ(savedGold(w.files()), 4321);
}

// Frames that keep the wall's pace, as a player's do, go on showing the
// spinner for as long as the disk holds the saves: none of them waits for
// the disk. (Should one wait, a watch lets the disk go after a while, so
// the test ends, with the character opened too early.)
TEST(createcharOpening, FramesAtThePlayersPaceNeverWaitForTheDisk) {
    NEED_ASSETS();
    HeldSaves held;
    ASSERT_NO_FATAL_FAILURE(held.startSlot1());
    World& w = held.w;
    held.disk.open = false;
    held.m->character->gold = 2468;
    leaveCity(w);
    createchar* s = showSlot(w, 1);
    ASSERT_NE(s, nullptr);
    // Shared by this thread and the watch, hence atomic.
    std::atomic<bool> done{false};
    std::thread watch([&] {
        // At least 10000 sleeps of 1 ms, so ten seconds or more, unless done ends the loop sooner.
        // Either way the watch opens the disk as its last act.
        for (int i = 0; i < 10000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        held.disk.open = true;
    });
    s->createcharStartCallback(nullptr);
    // Runs for twice kSavingFrames, so the wait has to outlast that count. Each turn sleeps 16667
    // microseconds, 1/60 s rounded up, which keeps real time level with the game time given to
    // frame().
    for (int i = 0; i < 2 * createchar::kSavingFrames; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        w.harness().frame(1.0 / 60);
    }
    // These checks are EXPECT on purpose: an ASSERT would return before the join, and destroying a
    // thread that is still joinable ends the whole program.
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots) << "still waiting, frame after frame";
    EXPECT_NE(s->getChildByTag(createchar::kSavingTag), nullptr) << "and showing that the game is saving";
    done = true;
    // Setting done first keeps this from lasting the full ten seconds. After the join the disk is
    // certainly open, which the flush below depends on.
    watch.join();
    w.root().saveStore().flush();
    w.harness().frame(1.0 / 60);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity) << "on disk: the character opens";
    EXPECT_EQ(savedGold(w.files()), 2468);
}

TEST(createcharOpening, ACharacterLeftWhoseFilesFailedIsWrittenAgainBeforeTheNextStart) {
    NEED_ASSETS();
    HeldSaves held;
    ASSERT_NO_FATAL_FAILURE(held.startSlot1());
    World& w = held.w;
    testsupport::GatedDisk& disk = held.disk;
    PlayerClass& m = *held.m;
    // Read from disk after startSlot1() has flushed, so it is what the file must still hold once
    // the failed save is over.
    const int goldBefore = savedGold(w.files());

    disk.full = true;
    m.character->gold = goldBefore + 99;
    leaveCity(w);
    // The outcome is known only when the writer has finished, so the flush comes before closed()
    // is asked.
    w.root().saveStore().flush();
    EXPECT_EQ(w.root().saveStore().closed(), SaveStore::Closed::Failed);
    EXPECT_EQ(savedGold(w.files()), goldBefore) << "nothing written";

    disk.full = false;
    createchar* s = showSlot(w, 1);
    ASSERT_NE(s, nullptr);
    // This press does not open the character: it tells the player of the failure and has the files
    // written again. The direct call is needed because start() would fail on the scene staying.
    s->createcharStartCallback(nullptr);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots) << "no start over files not on disk";
    EXPECT_EQ(w.toast(), m.getText(GameControl::kSaveFailedText));
    w.root().saveStore().flush();
    EXPECT_EQ(savedGold(w.files()), goldBefore + 99) << "written again";
    // Start is pressed anew here, unlike the start that waits for a slow disk and goes on alone.
    // The gold checked next belongs to the newly opened character.
    start(w);
    EXPECT_EQ(m.character->gold, goldBefore + 99);
}

// One case: the name put in the slot, whether it survives the start, the slot's countnap, and
// whether ads are on afterwards.
struct NameCase {
    std::string name;
    bool kept;
    int countnap;
    bool ads;
};

class createcharOpeningName : public ::testing::TestWithParam<NameCase> {};

TEST_P(createcharOpeningName, ShortNamesInBytesBecomeTheDefaultAndTopUpsDecideTheAds) {
    NEED_ASSETS();
    const NameCase c = GetParam();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    // Set on the slot record before the scene is shown and the start pressed, since the start
    // decides on both the name and the ads.
    m.slots[0]->name = c.name;
    m.slots[0]->countnap = c.countnap;
    showSlot(w, 1);
    start(w);
    EXPECT_EQ(m.character->name, c.kept ? c.name : std::string(w.root().getText(5)));
    EXPECT_EQ(m.adsOn, c.ads);
    SaveStore store(w.files());
    PlayerClass back;
    store.read(SlotsFile::kFile, back);
    EXPECT_EQ(back.slotById(1)->name, m.character->name) << "the name is saved with the new character";
}

// The limit lies between 3 and 4 bytes, whatever the number of letters: "abc" is replaced, "abcd"
// stays. Ads follow countnap alone: 0 turns them on, 1 and 5 turn them off, with kept and replaced
// names on both sides.
INSTANTIATE_TEST_SUITE_P(Names, createcharOpeningName,
                         ::testing::Values(NameCase{"abc", false, 0, true}, NameCase{"abcd", true, 1, false},
                                           NameCase{"\xe1\xbb\xaf", false, 5, false},        // one letter, 3 bytes
                                           NameCase{"L\xe1\xbb\xaf", true, 0, true}));      // two letters, 4 bytes

struct OwnedFileCase {
    const char* label;
    std::optional<std::string> heroFile;  // nothing: missing
};

class createcharOpeningKnown : public ::testing::TestWithParam<OwnedFileCase> {};

TEST_P(createcharOpeningKnown, AMissingOrDamagedHeroFileOpensEmptyAndLosesNothing) {
    NEED_ASSETS();
    const OwnedFileCase c = GetParam();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    // Marks the slot as played without playing it, so the start takes the path of a known
    // character although no files were written for it.
    m.slots[0]->iscreate = true;
    const std::string heroPath = w.files().writablePathFor(SavedFiles::characterName("hero", 1));
    if (c.heroFile) w.files().writeAtomic(heroPath, *c.heroFile);
    showSlot(w, 1);
    start(w);
    EXPECT_TRUE(m.heroes.empty());
    EXPECT_TRUE(m.store.empty()) << "a known character gets no starting goods";
    EXPECT_TRUE(w.files().exists(heroPath)) << "an empty hero file is made";
    // Both cases must end with exactly these bytes, whether the hero file was absent or was
    // damaged and had to make room.
    EXPECT_EQ(w.saved(SavedFiles::characterName("hero", 1)), std::optional<std::string>("<?xml version=\"1.0\"?>\n<at />\n"))
        << "it holds a root without heroes";
    if (c.heroFile) {
        // The damaged file's bytes are still in the save directory, and the player is told.
        bool kept = false;
        // Searches by content rather than by file name, so the test holds wherever in the save
        // directory the damaged bytes were put.
        for (const auto& e : std::filesystem::directory_iterator(w.savesPath()))
            if (e.is_regular_file() && w.files().readWhole(e.path().string()).value_or("") == *c.heroFile) kept = true;
        EXPECT_TRUE(kept);
        EXPECT_FALSE(w.toast().empty());
    } else {
        // A file that was never there is no loss, so the player is told nothing.
        EXPECT_EQ(w.toast(), "");
    }
}

// The damaged text breaks off inside an attribute, so it cannot be parsed as XML.
INSTANTIATE_TEST_SUITE_P(Files, createcharOpeningKnown,
                         ::testing::Values(OwnedFileCase{"missing", std::nullopt},
                                           OwnedFileCase{"damaged", std::string("<at><a id=\"3\" lv=")}));

TEST(createcharOpening, AStartingHeroMissingFromTheCatalogIsLeftOutAndTheGoodsStillCome) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    // Replaces the slot's starting hero with an id the catalog lacks; the log line checked at the
    // end names the same 999.
    m.slots[0]->hero1 = 999;
    showSlot(w, 1);
    start(w);
    EXPECT_TRUE(m.heroes.empty());
    EXPECT_EQ(m.store.size(), 8u);
    EXPECT_TRUE(m.character->iscreate);
    EXPECT_TRUE(w.harness().logged("no starting hero 999"));
}

TEST(createcharOpening, ADamagedDataFileRebuildsTheSlotAndKeepsTheCharactersFiles) {
    NEED_ASSETS();
    // A character played earlier: its hero (with its experience) and its items on disk.
    const std::string heroes =
        "<?xml version=\"1.0\"?>\n<at>\n\t<a lc=\"300\" id=\"1\" idrd=\"4242\" status=\"5\" lv=\"7\" exp=\"123\" />\n</at>\n";
    const std::string items = "<?xml version=\"1.0\"?>\n<at>\n\t<a id=\"18\" idrd=\"77\" lv=\"1\" count=\"9\" />\n</at>\n";
    World w;
    // All three files have to be on disk before toTitle(), because the slot records are already
    // rebuilt when it returns.
    w.files().writeAtomic(w.files().writablePathFor(SavedFiles::characterName("hero", 1)), heroes);
    w.files().writeAtomic(w.files().writablePathFor(SavedFiles::characterName("item", 1)), items);
    w.files().writeAtomic(w.files().writablePathFor(SavedFiles::sharedName("data")), "<at><a id=\"1\" lv=");
    w.toTitle();
    PlayerClass& m = w.root().model();
    ASSERT_EQ(m.slots.size(), 5u);
    EXPECT_TRUE(m.slots[0]->iscreate) << "the rebuilt record knows the character was played";
    showSlot(w, 1);
    EXPECT_EQ(w.toast(), w.root().getText(createchar::kRebuiltSlotText)) << "the player is told, on the slot scene";
    start(w);
    ASSERT_EQ(m.heroes.size(), 1u) << "no first start over the kept files";
    // A newly made hero would not carry this idrd and experience, so the two values show that the
    // record came from the kept file.
    EXPECT_EQ(m.heroes[0]->idrd, 4242);
    EXPECT_EQ(m.heroes[0]->exp, 123);
    ASSERT_EQ(m.store.size(), 1u);
    EXPECT_EQ(m.store[0]->count, 9);
    // Opening the character must leave both files byte for byte as they were.
    EXPECT_EQ(w.saved(SavedFiles::characterName("hero", 1)), std::optional<std::string>(heroes));
    EXPECT_EQ(w.saved(SavedFiles::characterName("item", 1)), std::optional<std::string>(items));
}

// A played slot whose record reads as never played (its flag garbled,
// spelled as "not played", or missing) keeps its character: its hero and
// item files hold records, so the start reads them instead of making a first
// start over them, the data file as it was lies aside, and the player is
// told. Files without records, or a damaged one, start anew, and a file set
// aside on the way is told too.
TEST(createcharOpening, APlayedSlotWhoseFlagCannotBeReadPlaysOnAndThePlayerIsTold) {
    NEED_ASSETS();
    const std::string heroes =
        "<?xml version=\"1.0\"?>\n<at>\n\t<a lc=\"300\" id=\"2\" idrd=\"4242\" status=\"5\" lv=\"7\" exp=\"123\" />\n</at>\n";
    const std::string items = "<?xml version=\"1.0\"?>\n<at>\n\t<a id=\"18\" idrd=\"77\" lv=\"1\" count=\"9\" />\n</at>\n";
    const std::string none = "<?xml version=\"1.0\"?>\n<at />\n";
    const std::string damaged = "<at><a id=\"2\" lv=";
    // One case: the slot's flag as written in the data file, the files beside it, whether the slot
    // counts as played, and the text the player should see.
    struct Case {
        const char* why;
        const char* flag;  // the record's iscreate attribute ("" left out)
        std::optional<std::string> heroFile, itemFile;
        bool played;
        int told;  // the text the slot scene or the start shows, 0: none of the two
    };
    // In the first four cases at least one file holds a record, which is enough to count as
    // played; either file alone will do. In the last two no record can be read.
    const Case cases[] = {
        {"garbled bytes", "iscreate=\"\xff\xfe\"", heroes, items, true, createchar::kRebuiltSlotText},
        {"spelled as never played", "iscreate=\"0\"", heroes, items, true, createchar::kRebuiltSlotText},
        {"left out", "", heroes, std::nullopt, true, createchar::kRebuiltSlotText},
        {"items alone", "iscreate=\"false\"", std::nullopt, items, true, createchar::kRebuiltSlotText},
        {"files without records", "iscreate=\"\xff\xfe\"", none, none, false, 0},
        {"a damaged hero file", "iscreate=\"0\"", damaged, std::nullopt, false, createchar::kDamagedFileText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World w;
        const std::string tmpl = asset(w, "belqorin5data.xml");
        const std::string record = "<a id=\"2\" iscreate=\"0\"";
        // Must stop the test if the template's wording changes: replacing at npos would throw.
        ASSERT_NE(tmpl.find(record), std::string::npos);
        std::string data = tmpl;
        data.replace(data.find(record), record.size(), std::string("<a id=\"2\" ") + c.flag);
        const std::string power = "lc=\"100\"";
        // The search begins at the record of slot 2, so slot 1 keeps its own value. With 447 in
        // place of 100, a record reset from the template, or one with a hero's power added, shows
        // up below.
        data.replace(data.find(power, data.find("<a id=\"2\"")), power.size(), "lc=\"447\"");
        eng::FileSystem& fs = w.files();
        fs.writeAtomic(fs.writablePathFor(SavedFiles::sharedName("data")), data);
        const std::string heroName = SavedFiles::characterName("hero", 2);
        const std::string itemName = SavedFiles::characterName("item", 2);
        if (c.heroFile) fs.writeAtomic(fs.writablePathFor(heroName), *c.heroFile);
        if (c.itemFile) fs.writeAtomic(fs.writablePathFor(itemName), *c.itemFile);

        w.toTitle();
        PlayerClass& m = w.root().model();
        EXPECT_EQ(m.slotById(2)->iscreate, c.played);
        showSlot(w, 2);
        // Read before the start as well as after it, since the message belongs to the slot scene
        // in some cases and to the start in others.
        const std::string toldOnSlots = w.toast();
        start(w);
        const std::string toldOnStart = w.toast();
        // True if the text was showing at either of the two moments, or at both.
        auto toldOnce = [&](int text) {
            const std::string t = w.root().getText(text);
            return toldOnSlots == t || toldOnStart == t;
        };
        if (c.told) EXPECT_TRUE(toldOnce(c.told)) << "slots: " << toldOnSlots << "; start: " << toldOnStart;
        // The text not expected must stay away; with told at 0 this rules out both.
        for (int other : {createchar::kRebuiltSlotText, createchar::kDamagedFileText})
            if (other != c.told) EXPECT_FALSE(toldOnce(other));
        EXPECT_EQ(m.character->id, 2);
        if (c.played) {
            EXPECT_EQ(m.character->lc, 447) << "no first start added a starting hero's power";
            // A played character without a hero file opens with no hero at all: none is made up
            // for it. The items below follow the same rule.
            EXPECT_EQ(m.heroes.size(), c.heroFile ? 1u : 0u);
            if (c.heroFile) EXPECT_EQ(m.heroes[0]->idrd, 4242);
            EXPECT_EQ(m.store.size(), c.itemFile ? 1u : 0u);
            if (c.heroFile) EXPECT_EQ(w.saved(heroName), c.heroFile) << "the played hero file is not replaced";
            if (c.itemFile) EXPECT_EQ(w.saved(itemName), c.itemFile) << "the played item file is not replaced";
            // The data file as it was lies aside; the one in its place says "played".
            EXPECT_EQ(w.saved(SavedFiles::sharedName("data") + ".corrupt"), std::optional<std::string>(data));
            // Index 1 is the record of slot 2. The attribute's presence is checked separately
            // because reading a missing key from the map would simply give an empty value.
            EXPECT_TRUE(records(w.saved(SavedFiles::sharedName("data")).value_or(""))[1].count("iscreate"));
            EXPECT_EQ(records(w.saved(SavedFiles::sharedName("data")).value_or(""))[1]["iscreate"], "true");
            EXPECT_FALSE(fs.exists(fs.writablePathFor(heroName + ".replaced")));
        } else {
            EXPECT_EQ(m.store.size(), 8u) << "a first start gives the starting goods";
            EXPECT_FALSE(fs.exists(fs.writablePathFor(SavedFiles::sharedName("data") + ".corrupt")));
            // An absent hero file compares unequal to the text, so only the damaged case enters
            // here.
            if (c.heroFile == damaged)
                EXPECT_EQ(w.saved(heroName + ".replaced"), c.heroFile) << "the damaged file's bytes are kept";
        }
        EXPECT_TRUE(m.character->iscreate);
    }
}

}  // namespace
