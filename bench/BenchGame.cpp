/*
 * Runs the game for the benches in two ways: inside this process as a GameWorld, or as a separate
 * program through runProgram. Both work on a fresh save folder under diskRoot, optionally filled
 * from a prepared one, so the prepared saves stay unchanged. A GameWorld builds a harness, a
 * texture store and then the game; run plays a script such as mainRoadScript on it, after which
 * model, scene and drawList read the state it reached. Log output is silenced while a world
 * exists.
 */
#include "BenchGame.h"

#include <sys/vfs.h>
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
#include "shell/root/GameControl.h"
#include "topup/InterfaceJNI.h"

namespace bench {
namespace {

constexpr long kTmpfsMagic = 0x01021994;

// A folder that cannot be queried counts as not in memory, so diskRoot then keeps the temporary
// directory.
bool inMemory(const std::string& dir) {
    struct statfs s {};
    return statfs(dir.c_str(), &s) == 0 && static_cast<long>(s.f_type) == kTmpfsMagic;
}

}  // namespace

std::string diskRoot() {
    // Worked out on the first call and kept, so a later change of the environment has no effect.
    static const std::string root = [] {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("BELQ_BENCH_DIR"); env && *env) return std::string(env) + "/";
        const std::string tmp = std::filesystem::temp_directory_path().string() + "/";
        if (!inMemory(tmp)) return tmp;
        // A memory file system would hide the cost of real writes, so the parent of the assets
        // path is used instead.
        return std::filesystem::path(BELQ_BENCH_ASSETS).parent_path().string() + "/";
    }();
    return root;
}

std::string fileSystemOf(const std::string& dir) {
    struct statfs s {};
    if (statfs(dir.c_str(), &s) != 0) return "unknown";
    switch (static_cast<long>(s.f_type)) {
        case kTmpfsMagic: return "tmpfs (memory)";
        case 0xEF53: return "ext2/3/4";
        case 0x58465342: return "xfs";
        case 0x9123683E: return "btrfs";
        case 0x794C7630: return "overlayfs";
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<long>(s.f_type));
            return hex;
        }
    }
}

std::string makeDiskDir(const char* stem) {
    std::string t = diskRoot() + stem + "_XXXXXX";
    // mkdtemp overwrites the six X characters in the string's own buffer, so t then holds the real
    // name. An empty result means failure; otherwise the path ends in a slash and names can be
    // appended directly.
    if (!mkdtemp(t.data())) return std::string();
    return t + "/";
}

namespace {

std::string makeTempDir(const char* stem) { return makeDiskDir(stem); }

}  // namespace

std::string mainRoadScript(RoadEnd end, const std::string& shotDir) {
    std::string s;
    auto shot = [&](const char* name) {
        // Without a shot folder the script holds the same taps and waits but takes no pictures.
        if (!shotDir.empty()) s += "shot " + shotDir + "/" + name + ".png\n";
    };
    // Taps are in design coordinates, y up.
    s += "wait 5\n";
    shot("title");
    // The shorter roads are beginnings of the full one. They stop without quit, leaving the game
    // on the screen they reached.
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
    // With the three taps above this makes 30 attack rounds. The number is fixed: the script
    // cannot see when the battle ends.
    for (int i = 0; i < 27; ++i) s += "tap 205 50\nwait 3\n";
    shot("result");
    s += "tap 335 150\nwait 6\n";  // close the result: through the transition back to the city
    shot("city-again");
    s += "key back\nwait 2\n";  // leave the city for the slots
    shot("slots-again");
    s += "tap 680 50\nwait 3\n";  // the same character again, straight after its saves
    shot("city-third");
    s += "key back\nwait 2\n";  // and out once more
    s += "quit\n";
    return s;
}

GameWorld::GameWorld(int width, int height, const std::string& saves) {
    saveDir_ = makeTempDir("belq_bench_world");
    if (saveDir_.empty()) return;
    if (!saves.empty()) {
        std::error_code ec;
        std::filesystem::copy(saves, saveDir_, std::filesystem::copy_options::recursive, ec);
        if (ec) return;
    }
    eng::HarnessOptions o;
    o.width = width;
    o.height = height;
    o.assetRoot = BELQ_BENCH_ASSETS;
    o.writablePath = saveDir_;
    // A fixed seed makes the game's random draws repeat, so runs can be compared.
    o.seed = 1;
    o.captureLog = false;
    o.missingFrameMarks = true;
    eng::log::setSink([](eng::LogLevel, const std::string&) {});
    harness_ = std::make_unique<eng::Harness>(o);
    textures_ = std::make_unique<eng::TextureStore>(harness_->files());
    // One object serves all worlds in the process and outlives them; each constructor writes its
    // own folder and size into it.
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

// The order matters. The director shuts down while textures and harness still exist, the texture
// store goes before the harness whose files it was built on, and the save folder is deleted last,
// once nothing is left to write to it.
GameWorld::~GameWorld() {
    if (harness_) harness_->director().shutdown();
    textures_.reset();
    harness_.reset();
    eng::log::setSink({});
    if (!saveDir_.empty()) std::filesystem::remove_all(saveDir_);
}

bool GameWorld::run(const std::string& script, const std::function<bool()>& beforeFrame) {
    if (!ok_) return false;
    // The whole script is parsed before the first command runs, so a mistake near its end leaves
    // the game untouched.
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
    // The cast also covers a missing node: a null pointer stays null, and the caller gets no
    // model.
    auto* root = dynamic_cast<GameControl*>(harness_->scene()->getChildByTag(InterfaceJNI::kRootTag));
    return root ? &root->model() : nullptr;
}

eng::Node* GameWorld::scene(int model) {
    if (!ok_) return nullptr;
    eng::Node* root = harness_->scene()->getChildByTag(InterfaceJNI::kRootTag);
    return root ? root->getChildByTag(model) : nullptr;
}

// Converts the director's current draw list into the command form that bareOps takes.
std::vector<eng::RenderCommand> GameWorld::drawList() {
    if (!ok_) return {};
    return eng::RenderListAdapter::convert(harness_->director().buildDrawList());
}

ProcessRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                      const std::string& saves) {
    const std::string saveDir = makeTempDir("belq_bench_run");
    if (saveDir.empty()) return ProcessRun{};
    if (!saves.empty()) {
        std::error_code ec;
        std::filesystem::copy(saves, saveDir + "save", std::filesystem::copy_options::recursive, ec);
        if (ec) return ProcessRun{};
    }
    // The caller's arguments follow the fixed save folder and seed. The program saves in a
    // subfolder of the fresh directory, the same one the prepared saves were copied to.
    std::vector<std::string> argv{BELQ_BENCH_PROGRAM, "--save-dir", saveDir + "save/", "--seed", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessRun out = runProcess(argv, env);
    // The folder goes once the program has ended, so only what runProcess returned is left to the
    // caller.
    std::filesystem::remove_all(saveDir);
    return out;
}

}  // namespace bench
