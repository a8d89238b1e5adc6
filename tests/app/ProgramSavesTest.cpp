// The program's own scripted run writes its saves on the writer thread: a
// save asked for in the very frame before the run quits is on disk once the
// run has returned.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "app/AppDelegate.h"
#include "runner/Application.h"
#include "support/BuiltAssets.h"
#include "support/TempDir.h"

namespace {

// The settings file's "sound" value after a headless run of the script.
std::string soundAfter(const TempDir& save, const std::string& script) {
    eng::LaunchOptions options;
    options.assetsDir = BELQ_BUILD_ASSETS;
    options.saveDir = save.path();
    options.headless = true;
    options.epoch = 1767225600;
    options.script = eng::LaunchOptions::Script::Inline;
    options.scriptValue = script;
    eng::Application app(options, AppDelegate::gameFactory());
    EXPECT_EQ(app.run(), eng::Application::kExitOk) << app.failure();
    pugi::xml_document doc;
    const std::optional<std::string> bytes = save.read("\\belqorin5cf.xml");
    if (!bytes || !doc.load_buffer(bytes->data(), bytes->size())) return "<no settings file>";
    pugi::xml_attribute sound = doc.child("at").child("a").attribute("sound");
    if (!sound) return "<no sound setting>";
    return sound.as_bool() ? "on" : "off";
}

TEST(ProgramSaves, ASaveAskedForJustBeforeQuittingIsOnDiskWhenTheRunEnds) {
    NEED_ASSETS();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir save;
    const std::string first = soundAfter(save, "wait 6; quit");
    ASSERT_TRUE(first == "on" || first == "off") << first;
    // The title's sound button switches the music and saves the settings at once.
    const std::string second = soundAfter(save, "wait 6; tap 760 380; quit");
    EXPECT_NE(second, first) << "the switched setting was lost at the end of the run";
    EXPECT_EQ(soundAfter(save, "wait 6; tap 760 380; quit"), first);
}

}  // namespace
