// Fuzzes the run-script reader and runner: what parses is carried out on a
// headless harness holding a button and an edit box, at most a few hundred
// frames per input (the frame hook ends longer runs), screenshots left out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "backend/TextureStore.h"
#include "harness/Harness.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"
#include "scene/EditBox.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

struct World {
    World() {
        eng::HarnessOptions options;
        options.captureLog = false;
        harness = std::make_unique<eng::Harness>(options);
        textures = std::make_unique<eng::TextureStore>(harness->files());
        auto item = eng::MenuItem::createWithFrames("", "", "", [](eng::MenuItem*) {});
        item->setContentSize(eng::Size(100, 60));
        item->setPosition(200, 240);
        auto menu = eng::Menu::create({item});
        menu->setPosition(0, 0);
        harness->scene()->addChild(menu, 0, 1);
        if (auto box = eng::EditBox::create(eng::Size(200, 40), "")) {
            box->setPosition(500, 240);
            harness->scene()->addChild(box, 0, 2);
        }
    }
    std::unique_ptr<eng::Harness> harness;
    std::unique_ptr<eng::TextureStore> textures;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    static World world;
    eng::ScriptParser::Result parsed =
        eng::ScriptParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok) {
        (void)parsed.error.describe();
        return 0;
    }
    std::vector<eng::ScriptCommand> commands;
    for (eng::ScriptCommand& c : parsed.commands)
        if (c.op != eng::ScriptOp::Shot) commands.push_back(std::move(c));
    eng::ScriptRunner runner(*world.harness, *world.textures);
    int frames = 0;
    runner.setFrameHook([&frames] { return ++frames <= 300; });
    (void)runner.run(commands);
    world.harness->foreground();
    return 0;
}
