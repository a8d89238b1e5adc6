// The loading scene on the program's own built assets: every sheet, sound,
// skeleton and armature it names is there, and the rival names come out
// clean; an asset folder without them is refused at start, by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "anim/SkeletonData.h"
#include "app/AppDelegate.h"
#include "app/loading.h"
#include "audio/RecordingAudioEngine.h"
#include "harness/Harness.h"
#include "runner/Application.h"
#include "shell/codes/ModelNumber.h"
#include "support/TempDir.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

TEST(StartUpWithGameAssets, TheLoadingSceneFindsEverythingItNames) {
    const std::string assets = BELQ_BUILD_ASSETS;
    // One table stands for the whole built tree: if it is absent the test is skipped and does not
    // fail.
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    eng::HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    o.assetRoot = assets;
    eng::Harness h(o);
    eng::RecordingAudioEngine audio;
    RecordingPlatformBridge bridge;
    // The harness, audio and bridge are declared before app, so they are destroyed after it.
    AppDelegate app(GameServices{h.files(), h.random(), h.clock(), audio}, &bridge);
    ASSERT_TRUE(app.launch(h.director()));
    GameControl& root = *app.gameControl();

    // Held here so its record of the armatures can be read after it leaves.
    eng::RefPtr<loading> scene(dynamic_cast<loading*>(root.getChildByTag(ModelNumber::kLoading)));
    // The cast gives null both when no child has the tag and when the child is of another class,
    // so this must pass before scene is used.
    ASSERT_NE(scene, nullptr);
    auto* stencil = scene->gauge()->stencil();
    EXPECT_FALSE(static_cast<eng::Sprite*>(stencil)->isMissingFrame());
    root.setSceneFactory(ModelNumber::kTitle, nullptr);  // the loading scene alone: the title logs its own warnings
    // Five seconds of game time have to be enough for loading to finish; the check on the current
    // model fails if they are not.
    h.advance(5.0);
    ASSERT_EQ(root.currentModel(), ModelNumber::kTitle);
    // These look for pieces of log messages, so the wording here has to stay in step with what the
    // loaders log.
    EXPECT_FALSE(h.logged("sprite sheet")) << "every sheet loads";
    EXPECT_FALSE(h.logged("not found")) << "every frame of the splash screen is there";
    for (const char* sheet : {"player/typeass.plist", "player/hpass.plist", "component/form2.plist",
                              "component/component.plist", "component/form.plist", "map/mapobject.plist",
                              "map/mapplay0.plist", "component/main.plist"})
        EXPECT_TRUE(h.director().frameCache().hasSheet(sheet)) << sheet;

    PlayerClass& m = root.model();
    // An empty list would let the loop below pass without checking a name.
    ASSERT_FALSE(m.rivalNames.empty());
    for (const std::string& n : m.rivalNames) {
        EXPECT_FALSE(n.empty());
        // A carriage return would be left at the end of a name if a text with Windows line ends
        // were split at the newline alone.
        EXPECT_EQ(n.find('\r'), std::string::npos) << n;
    }
    // The entries are asset paths without an extension, and each figure needs three files: the
    // JSON skeleton, its compact form and the atlas.
    for (const auto* list : {&m.monsterSkeletons, &m.bossSkeletons})
        for (const std::string& s : *list) {
            EXPECT_TRUE(h.files().exists(h.files().assetPath(s + ".json"))) << s;
            EXPECT_TRUE(h.files().exists(h.files().assetPath(s + eng::SkeletonData::kCompactExtension))) << s;
            EXPECT_TRUE(h.files().exists(h.files().assetPath(s + ".atlas"))) << s;
        }
    // armatures() gives the asset paths the scene recorded, while the director's store is asked by
    // armature name further down, so both the files and the loaded results are covered.
    for (const std::string& a : scene->armatures()) EXPECT_TRUE(h.files().exists(h.files().assetPath(a))) << a;
    EXPECT_EQ(scene->armatures().size(), 6u);
    for (const char* name : {"ui_dachenggong", "ui_qianghua", "ronglian1", "ronglian2", "guangquan"})
        EXPECT_NE(h.director().armatures().armature(name), nullptr) << name;
    ASSERT_EQ(m.monsterSkeletonData.size(), 15u);
    ASSERT_EQ(m.bossSkeletonData.size(), 5u);
    // Must come before the loop that calls data(): that call brings on the reading, after which
    // read() would no longer be false.
    for (const auto* list : {&m.monsterSkeletonData, &m.bossSkeletonData})
        for (const auto& data : *list) EXPECT_FALSE(data.read()) << "skeletons are read at their first figure";
    for (const auto* list : {&m.monsterSkeletonData, &m.bossSkeletonData})
        for (const auto& data : *list) EXPECT_NE(data.data(), nullptr);
    // (A scenery skeleton asked for a clip it does not have only logs that; it still loaded.)
    for (const char* failure : {"did not load", "not loaded", "missing or unreadable", "cannot be read"})
        EXPECT_FALSE(h.logged(failure)) << "no skeleton failed to load: " << failure;
    for (const std::string& sound : audio.preloadedEffects())
        EXPECT_TRUE(h.files().exists(h.files().assetPath(sound))) << sound;
    EXPECT_EQ(bridge.count("addInterstitialAd"), 1);
    // Called while the harness, audio and bridge are all still alive.
    app.shutdown();
}

}  // namespace

namespace {

// The built asset tree with some names hidden, as if they had not been built.
class HidingFileSystem : public eng::FileSystem {
public:
    // Hidden names are relative to the asset root, in the form the tables and sheets are named by.
    HidingFileSystem(std::string root, std::set<std::string> hidden)
        : eng::FileSystem(std::move(root), "/tmp"), hidden_(std::move(hidden)) {}
    // Compares whole paths, so a caller has to ask with the result of assetPath for a name to
    // count as hidden. Only this question is answered differently; reading goes to the base class
    // unchanged.
    bool exists(const std::string& path) const override {
        for (const std::string& name : hidden_)
            if (path == assetPath(name)) return false;
        return eng::FileSystem::exists(path);
    }

private:
    std::set<std::string> hidden_;
};

TEST(StartUpWithGameAssets, TheFirstMissingTableOrSheetIsNamed) {
    const std::string assets = BELQ_BUILD_ASSETS;
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    struct Case {
        std::set<std::string> hidden;
        std::string named;
    };
    // An empty name means nothing is missing. In the two cases with a pair of hidden files, the
    // expected one sorts after the other in the set, so the answer has to follow the check's own
    // order and not the alphabet.
    const Case cases[] = {
        {{}, ""},
        {{"belqorin5skill.xml"}, "belqorin5skill.xml"},
        {{"player/heroass.png", "component/form.plist"}, "player/heroass.png"},
        {{"map/bgplay.tmx"}, "map/bgplay.tmx"},
        {{"spine/monter/3172800.atlas", "font_inapp_button.fnt"}, "spine/monter/3172800.atlas"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppDelegate::missingAsset(HidingFileSystem(assets, c.hidden)), c.named);
}

// Needs no built assets, so unlike its neighbours it has no skip.
TEST(StartUpWithGameAssets, AnEmptyOrWrongAssetFolderEndsTheRunWithItsReason) {
    TempDir saves;
    TempDir empty;
    struct Case {
        std::string assets;
        std::string named;
    };
    const Case cases[] = {
        {empty.path(), "has no belqorin5text.xml"},
        // The source tree holds the tables but none of the drawn sheets.
        {std::string(BELQ_SOURCE_DIR) + "/assets", "has no logo/logo.plist"},
    };
    for (const Case& c : cases) {
        eng::LaunchOptions options;
        // No window is needed, and the script quits after a short wait, so a start that wrongly
        // succeeds ends in a failed check and not in a hang.
        options.headless = true;
        options.assetsDir = c.assets;
        options.saveDir = saves.path();
        options.script = eng::LaunchOptions::Script::Inline;
        options.scriptValue = "wait 1; quit";
        eng::Application app(options, AppDelegate::gameFactory());
        EXPECT_EQ(app.run(), eng::Application::kExitFailure) << c.assets;
        // The reason must name both the absent file and the folder searched.
        EXPECT_NE(app.failure().find(c.named), std::string::npos) << app.failure();
        EXPECT_NE(app.failure().find(c.assets), std::string::npos) << app.failure();
    }
}


// The built asset tree with one table's bytes replaced.
class ReplacingFileSystem : public eng::FileSystem {
public:
    // An empty table name replaces nothing, which gives the case where all tables are read as
    // built.
    ReplacingFileSystem(std::string root, std::string table, std::string bytes)
        : eng::FileSystem(std::move(root), "/tmp"), table_(std::move(table)), bytes_(std::move(bytes)) {}
    // Both ways of reading are overridden, here and in readBuffer, so the replaced bytes are seen
    // whichever one a loader uses.
    std::optional<std::string> readWhole(const std::string& path) const override {
        if (!table_.empty() && path == assetPath(table_)) return bytes_;
        return eng::FileSystem::readWhole(path);
    }
    std::optional<eng::FileBuffer> readBuffer(const std::string& path, eng::FileBuffer::Allocate allocate,
                                              eng::FileBuffer::Deallocate deallocate) const override {
        // The copy is made with the caller's own allocate and deallocate pair, so the buffer is
        // released by the function that matches its allocation.
        if (!table_.empty() && path == assetPath(table_)) return eng::FileBuffer::copyOf(bytes_, allocate, deallocate);
        return eng::FileSystem::readBuffer(path, allocate, deallocate);
    }

private:
    // Relative to the asset root; assetPath turns it into the path that is compared.
    std::string table_;
    std::string bytes_;
};

TEST(StartUpWithGameAssets, ATableThatDoesNotParseOrHoldsNoUsableRecordIsNamed) {
    const std::string assets = BELQ_BUILD_ASSETS;
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    struct Case {
        const char* table;
        std::string bytes;
        const char* named;  // "": every table is sound
        const char* why;
    };
    // The cases go from text that does not parse, through a wrong root and an empty root, to
    // records whose ids are of no use. For the data table 0 and 6 lie just outside 1 to 5 and "x"
    // is no number, while a 5 next to a 9 is enough to pass.
    const Case cases[] = {
        {"", "", "", ""},
        {"belqorin5text.xml", "<at>\n\t<a name=\"B", "belqorin5text.xml", "does not parse"},
        {"belqorin5text.xml", "<at />", "belqorin5text.xml", "holds no record"},
        {"belqorin5skill.xml", "", "belqorin5skill.xml", "holds no element"},
        {"belqorin5hero.xml", "<list><a id=\"1\" /></list>", "belqorin5hero.xml", "its root is <list>"},
        {"belqorin5data.xml", "<at><a id=\"0\" /><a id=\"6\" /><a id=\"x\" /></at>", "belqorin5data.xml",
         "none of its records has an id from 1 to 5"},
        {"belqorin5world.xml", "<at><a star=\"1\" /></at>", "belqorin5world.xml",
         "none of its records has an id from 1 up"},
        {"belqorin5quest.xml", "\xff\xfe", "belqorin5quest.xml", ""},
        // One usable record is enough; the settings and the texts carry no id.
        {"belqorin5data.xml", "<at><a id=\"9\" /><a id=\"5\" /></at>", "", ""},
        {"belqorin5cf.xml", "<at><a sound=\"1\" /></at>", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.bytes);
        std::string why;
        EXPECT_EQ(AppDelegate::damagedTable(ReplacingFileSystem(assets, c.table, c.bytes), &why), c.named);
        // An empty expected reason is found in any string, so for the quest case only the table's
        // name is fixed.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // For sound tables the reason must also stay empty, which the search above cannot show.
        if (!*c.named) EXPECT_EQ(why, "");
    }
}

TEST(StartUpWithGameAssets, ADamagedTableEndsTheRunAsAMissingOneDoes) {
    const std::string built = BELQ_BUILD_ASSETS;
    if (!std::filesystem::exists(built + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    struct Case {
        const char* table;
        const char* bytes;
    };
    // One table breaks off inside an attribute, the other parses but has no records: both kinds of
    // damage must stop the run.
    const Case cases[] = {
        {"belqorin5text.xml", "<at><a name=\"Bắt"},
        {"belqorin5data.xml", "<at />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The built folder seen through links, but for the one damaged table.
        TempDir assets;
        TempDir saves;
        // Only the top level is linked, and folders come along whole. The damaged table is left
        // out because writing to its name through a link would overwrite the file in the built
        // folder.
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != c.table)
                std::filesystem::create_symlink(entry.path(), assets.path() + entry.path().filename().string());
        assets.write(c.table, c.bytes);
        eng::LaunchOptions options;
        options.headless = true;
        options.assetsDir = assets.path();
        options.saveDir = saves.path();
        options.script = eng::LaunchOptions::Script::Inline;
        options.scriptValue = "wait 1; quit";
        eng::Application app(options, AppDelegate::gameFactory());
        EXPECT_EQ(app.run(), eng::Application::kExitFailure);
        EXPECT_NE(app.failure().find(std::string("has a damaged ") + c.table), std::string::npos) << app.failure();
        EXPECT_NE(app.failure().find(assets.path()), std::string::npos) << app.failure();
        // Saved names start with a backslash. If the slots file were there, the game would have
        // begun before the damage was noticed.
        EXPECT_FALSE(saves.exists("\\belqorin5data.xml")) << "nothing was started on it";
    }
}


// Hero n fights as the n-th figure the loading scene lists, and its
// portraits (heroicon<n>) are cut from the figure whose description says
// portrait=n: for every hero of the catalog the two are the same figure.
TEST(StartUpWithGameAssets, EachHerosPortraitIsCutFromTheFigureItFightsAs) {
    const std::string assets = BELQ_BUILD_ASSETS;
    if (!std::filesystem::exists(assets + "/belqorin5text.xml")) GTEST_SKIP() << "assets not built";
    eng::HarnessOptions o;
    o.assetRoot = assets;
    eng::Harness h(o);
    eng::RecordingAudioEngine audio;
    RecordingPlatformBridge bridge;
    AppDelegate app(GameServices{h.files(), h.random(), h.clock(), audio}, &bridge);
    ASSERT_TRUE(app.launch(h.director()));
    GameControl& root = *app.gameControl();
    root.setSceneFactory(ModelNumber::kTitle, nullptr);
    // Running the loading scene to its end fills the skeleton list and the hero catalog compared
    // below.
    h.advance(5.0);
    ASSERT_EQ(root.currentModel(), ModelNumber::kTitle);

    // The figure each portrait is cut from, by the figure's skeleton path.
    std::map<std::string, int> portraitOf;
    std::ifstream list(std::string(BELQ_SOURCE_DIR) + "/assets/src/anim/skeletons.txt");
    // Read from the source tree and not from the built assets; a stream that did not open converts
    // to false.
    ASSERT_TRUE(list) << "no figure descriptions";
    for (std::string line; std::getline(list, line);) {
        // Accepts only lines that start with "creature ", as rfind from position 0 can match
        // nowhere else.
        if (line.rfind("creature ", 0) != 0) continue;
        std::map<std::string, std::string> f;
        std::istringstream words(line);
        // Splits each word at its first equals sign and drops words without one, so "portrait=3"
        // gives f["portrait"] the value "3".
        for (std::string w; words >> w;)
            if (auto eq = w.find('='); eq != std::string::npos) f[w.substr(0, eq)] = w.substr(eq + 1);
        // Puts the path together in the form the skeleton lists use: dir=monter and name=3172800
        // give spine/monter/3172800. Figures without a portrait are left out.
        if (f.count("portrait")) portraitOf["spine/" + f["dir"] + "/" + f["name"]] = std::stoi(f["portrait"]);
    }

    PlayerClass& m = root.model();
    ASSERT_FALSE(m.heroCatalog.empty());
    for (const auto& entry : m.heroCatalog) {
        SCOPED_TRACE("hero " + std::to_string(entry->id));
        // Both bounds are checked before the index is formed: id 0 would give -1, which turns into
        // a huge number as size_t.
        ASSERT_GE(entry->id, 1);
        ASSERT_LE(static_cast<size_t>(entry->id), m.monsterSkeletons.size()) << "the hero has no figure";
        // Ids count from 1 and the list from 0, so hero 1 is entry 0.
        const std::string& figure = m.monsterSkeletons[static_cast<size_t>(entry->id - 1)];
        const auto found = portraitOf.find(figure);
        // Stops here if there is no match, since found is dereferenced next.
        ASSERT_NE(found, portraitOf.end()) << "the hero fights as " << figure << ", which no portrait is cut from";
        EXPECT_EQ(found->second, entry->id) << "the hero fights as " << figure << ", whose portrait is hero "
                                            << found->second << "'s";
    }
    app.shutdown();
}

}  // namespace
