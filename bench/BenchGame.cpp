#include "BenchGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AppDelegate.h"
#include "base/Log.h"
#include "runner/GameContext.h"
#include "runner/LaunchOptions.h"
#include "runner/RenderListAdapter.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"
#include "shell/GameControl.h"
#include "topup/InterfaceJNI.h"

namespace bench {
namespace {

std::string makeTempDir(const char* stem) {
    std::string t = std::string("/tmp/") + stem + "_XXXXXX";
    if (!mkdtemp(t.data())) return std::string();
    return t + "/";
}

}  // namespace

std::string mainRoadScript(RoadEnd end, const std::string& shotDir) {
    std::string s;
    auto shot = [&](const char* name) {
        if (!shotDir.empty()) s += "shot " + shotDir + "/" + name + ".png\n";
    };
    // Taps are in design coordinates, y up.
    s += "wait 5\n";
    shot("title");
    if (end == RoadEnd::Title) return s;
    s += "tap 500 190\nwait 1\n";  // play
    shot("slots");
    s += "tap 680 50\nwait 3\n";  // start the first character
    shot("city");
    s += "tap 735 45\nwait 1\n";  // the feature panel
    shot("panel");
    s += "tap 200 220\nwait 1\n";  // the campaign's worlds
    shot("worlds");
    s += "tap 125 266\nwait 1\n";  // the first world's stages
    shot("stages");
    s += "tap 247 120\nwait 4\n";  // the first stage: the battle
    for (int i = 0; i < 3; ++i) s += "tap 205 50\nwait 3\n";  // attack when it is our turn
    shot("battle");
    if (end == RoadEnd::Battle) return s;
    for (int i = 0; i < 27; ++i) s += "tap 205 50\nwait 3\n";
    shot("result");
    s += "tap 335 150\nwait 2\n";  // close the result: back to the city
    shot("city-again");
    s += "key back\nwait 2\n";  // leave for the slots
    shot("slots-again");
    s += "quit\n";
    return s;
}

GameWorld::GameWorld(int width, int height) {
    saveDir_ = makeTempDir("belq_bench_world");
    if (saveDir_.empty()) return;
    eng::HarnessOptions o;
    o.width = width;
    o.height = height;
    o.assetRoot = BELQ_BENCH_ASSETS;
    o.writablePath = saveDir_;
    o.seed = 1;
    o.captureLog = false;
    o.missingFrameMarks = true;
    eng::log::setSink([](eng::LogLevel, const std::string&) {});
    harness_ = std::make_unique<eng::Harness>(o);
    textures_ = std::make_unique<eng::TextureStore>(harness_->files());
    static eng::LaunchOptions launch;
    launch.headless = true;
    launch.assetsDir = BELQ_BENCH_ASSETS;
    launch.saveDir = saveDir_;
    launch.width = width;
    launch.height = height;
    eng::Harness& h = *harness_;
    eng::GameContext context{h.director(), *h.scene(), h.files(),  h.random(),
                             h.clock(),    h.audio(),  h.http(),   h.director().windowSize(), launch};
    ok_ = AppDelegate::gameFactory()(context);
    if (!ok_) std::printf("the game could not be built on %s\n", BELQ_BENCH_ASSETS);
}

GameWorld::~GameWorld() {
    if (harness_) harness_->director().shutdown();
    textures_.reset();
    harness_.reset();
    eng::log::setSink({});
    if (!saveDir_.empty()) std::filesystem::remove_all(saveDir_);
}

bool GameWorld::run(const std::string& script, const std::function<bool()>& beforeFrame) {
    if (!ok_) return false;
    eng::ScriptParser::Result parsed = eng::ScriptParser::parse(script);
    if (!parsed.ok) {
        std::printf("bench script: %s\n", parsed.error.describe().c_str());
        return false;
    }
    eng::ScriptRunner runner(*harness_, *textures_);
    if (beforeFrame) runner.setFrameHook(beforeFrame);
    eng::ScriptRunner::Outcome out = runner.run(parsed.commands);
    if (!out.ok) std::printf("bench script: %s\n", out.message.c_str());
    return out.ok;
}

PlayerClass* GameWorld::model() {
    if (!ok_) return nullptr;
    auto* root = dynamic_cast<GameControl*>(harness_->scene()->getChildByTag(InterfaceJNI::kRootTag));
    return root ? &root->model() : nullptr;
}

std::vector<eng::RenderCommand> GameWorld::drawList() {
    if (!ok_) return {};
    return eng::RenderListAdapter::convert(harness_->director().buildDrawList());
}

ProcessRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const std::string saveDir = makeTempDir("belq_bench_run");
    if (saveDir.empty()) return ProcessRun{};
    std::vector<std::string> argv{BELQ_BENCH_PROGRAM, "--save-dir", saveDir + "save/", "--seed", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessRun out = runProcess(argv, env);
    std::filesystem::remove_all(saveDir);
    return out;
}

}  // namespace bench
