// A save that cannot be written (a read-only save directory): the files
// stay as they were, the model keeps everything, the player is told, and
// leaving the city waits until the character's files could be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "shell/codes/SaveRequest.h"
#include "shell/save/SavedFiles.h"
#include "support/CityWorld.h"
#include "support/ReadOnlyDirectory.h"
#include "shell/save/WarBagFile.h"

namespace {

using SaveFailure = citytest::CityTest;

// Every file of the save directory with its bytes.
std::map<std::string, std::string> saveFiles(eng::Harness& h) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(h.files().writablePath()))
        out[e.path().filename().string()] = h.files().readWhole(e.path().string()).value_or("<unreadable>");
    return out;
}

void clearToast(citytest::World& w) { w.root().removeChildByTag(GameControl::kToastTag, true); }

// Changes that only the model holds until the next save.
void changeTheModel(PlayerClass& m) {
    m.character->gold = 4321;
    auto hero = std::make_shared<HeroObject>();
    hero->id = 3;
    hero->idrd = 4040;
    m.heroes.push_back(hero);
    m.autoBattle = !m.autoBattle;
}

TEST_F(SaveFailure, EverySaveRequestKeepsTheFileAndTheModelAndTellsThePlayer) {
    PlayerClass& m = w.model();
    w.root().saveStore().read(WarBagFile::kFile, m);  // the war bag's file is made and may be written
    changeTheModel(m);
    const std::map<std::string, std::string> before = saveFiles(w.harness());
    const std::string failed = m.getText(GameControl::kSaveFailedText);
    ASSERT_FALSE(failed.empty());
    {
        ReadOnlyDirectory readOnly(w.harness().files().writablePath());
        ASSERT_TRUE(readOnly.refusesWrites());
        for (const SavedFile* file : SavedFiles::all()) {
            if (file->request == 0) continue;
            SCOPED_TRACE(file->name);
            clearToast(w);
            c->actionDelegate(file->request, 0);
            EXPECT_EQ(w.toast(), failed);
        }
    }
    EXPECT_EQ(saveFiles(w.harness()), before) << "no file changed and no temporary file stayed";
    EXPECT_EQ(m.character->gold, 4321);
    EXPECT_EQ(m.heroes.back()->idrd, 4040);

    // Once the directory takes writes again the same request saves what the model kept.
    clearToast(w);
    c->actionDelegate(SaveRequest::kCharacters, 0);
    c->actionDelegate(SaveRequest::kHeroes, 0);
    EXPECT_EQ(w.toast(), "");
    auto back = w.reread();
    EXPECT_EQ(back->slots.at(0)->gold, 4321);
    ASSERT_FALSE(back->heroes.empty());
    EXPECT_EQ(back->heroes.back()->idrd, 4040);
}

TEST_F(SaveFailure, LeavingTheCityWaitsUntilTheCharactersFilesAreWritten) {
    PlayerClass& m = w.model();
    changeTheModel(m);
    const std::map<std::string, std::string> before = saveFiles(w.harness());
    {
        ReadOnlyDirectory readOnly(w.harness().files().writablePath());
        ASSERT_TRUE(readOnly.refusesWrites());
        c->cityCloseCallback();
        EXPECT_EQ(w.scene(), c) << "the player stays in the city";
        EXPECT_TRUE(c->isEnable());
        EXPECT_TRUE(m.slotOpen);
        EXPECT_EQ(w.root().currentModel(), city::kModel);
        EXPECT_EQ(w.toast(), m.getText(GameControl::kSaveFailedText));
    }
    EXPECT_EQ(saveFiles(w.harness()), before);
    EXPECT_EQ(m.character->gold, 4321);

    c->cityCloseCallback();
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    EXPECT_FALSE(m.slotOpen);
    auto back = w.reread();
    EXPECT_EQ(back->slots.at(0)->gold, 4321);
    ASSERT_FALSE(back->heroes.empty());
    EXPECT_EQ(back->heroes.back()->idrd, 4040);
}

}  // namespace
