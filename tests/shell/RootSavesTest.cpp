// The root layer with its saves on the writer thread, as in the program: a
// write the thread could not make is told on the next frame with the same
// toast as a failed save, and the model keeps what it held.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/root/GameControl.h"
#include "shell/RootFixture.h"

namespace {

using rootfixture::World;

std::string toast(World& w, GameControl& root) {
    eng::Node* panel = root.getChildByTag(GameControl::kToastTag);
    eng::Node* label = panel ? panel->getChildByTag(GameControl::kToastTag) : nullptr;
    return label ? w.harness().info(label).text : std::string();
}

TEST(RootSaves, AWriteTheWriterThreadCouldNotMakeIsToldOnTheNextFrame) {
    World w;
    GameControl& root = w.launchAndLoad(true);
    ASSERT_TRUE(root.saveStore().writesInBackground());
    root.removeChildByTag(GameControl::kToastTag, true);
    const std::string dir = w.harness().files().writablePath();
    const std::string gone = dir.substr(0, dir.size() - 1) + ".gone";
    // With its folder gone no temporary file can be made, whoever runs the test.
    std::filesystem::rename(dir.substr(0, dir.size() - 1), gone);
    root.model().sound = !root.model().sound;
    EXPECT_TRUE(root.saveConfig()) << "taken by the writer thread";
    root.saveStore().flush();
    EXPECT_EQ(toast(w, root), "") << "not told on the thread";
    w.harness().advance(0.1);
    EXPECT_EQ(toast(w, root), root.getText(GameControl::kSaveFailedText));
    std::filesystem::rename(gone, dir.substr(0, dir.size() - 1));

    // Written again once the folder is back.
    root.removeChildByTag(GameControl::kToastTag, true);
    EXPECT_TRUE(root.saveConfig());
    root.saveStore().flush();
    w.harness().advance(0.1);
    EXPECT_EQ(toast(w, root), "");
    EXPECT_NE(w.saved("\\belqorin5cf.xml")->find(root.model().sound ? "sound=\"true\"" : "sound=\"false\""),
              std::string::npos);
}

}  // namespace
