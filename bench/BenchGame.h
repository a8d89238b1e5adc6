#pragma once
// The built game as the bench program drives it: the scripted main road
// (title, slots, city, campaign, a battle, its result, back into the city,
// out to the slots, the same character again and out once more) as run text, the game built in this process on a headless
// harness to take draw lists from, and the program run as a child process
// (through BenchProcess) for whole-process figures (peak memory, CPU).
// Plain functions and one world class that lives for one figure.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "backend/RenderCommand.h"
#include "backend/TextureStore.h"
#include "harness/Harness.h"

class PlayerClass;

namespace bench {

// How far along the road a script goes.
enum class RoadEnd {
    Title,   // the title, settled
    Battle,  // a few turns into the first campaign battle
    Whole,   // the whole road, out of the city twice, then quit
};

// A folder on a real disk for the bench's save folders: $BELQ_BENCH_DIR
// when set, else the system's temporary folder unless it lies in memory
// (tmpfs), else the folder the bench program was built in. Ends with '/'.
std::string diskRoot();
// The kind of file system the folder lies on ("ext2/3/4", "tmpfs", ...).
std::string fileSystemOf(const std::string& dir);
// A fresh folder under diskRoot() named after the stem; empty when it cannot be made.
std::string makeDiskDir(const char* stem);

// The road's script; with a shot folder, a screenshot of every screen on the way.
std::string mainRoadScript(RoadEnd end, const std::string& shotDir = std::string());

// The game built on a headless harness over the built assets and a fresh
// save folder (removed afterwards), with its log silenced.
class GameWorld {
public:
    // The game at the given size in pixels, on a copy of the save folder
    // `saves` when given.
    explicit GameWorld(int width = 800, int height = 480, const std::string& saves = std::string());
    ~GameWorld();
    // Whether the game was built.
    bool ok() const { return ok_; }
    // Runs a script (the hook, when given, before each frame); false (and
    // the reason printed) when a command failed.
    bool run(const std::string& script, const std::function<bool()>& beforeFrame = {});
    // The back end's commands of the frame as it stands now.
    std::vector<eng::RenderCommand> drawList();
    // The pictures the world's screenshots use.
    eng::TextureStore& textures() { return *textures_; }
    // The game's model (null when the game was not built).
    PlayerClass* model();
    // The scene of a model number under the root layer, or null.
    eng::Node* scene(int model);
    // The harness the game runs on.
    eng::Harness& harness() { return *harness_; }

private:
    std::string saveDir_;
    std::unique_ptr<eng::Harness> harness_;
    std::unique_ptr<eng::TextureStore> textures_;
    bool ok_ = false;
};

// Runs the built program with the arguments (and extra "NAME=value"
// environment entries), on a fresh save folder of its own (a copy of
// `saves` when given).
ProcessRun runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                      const std::string& saves = std::string());

}  // namespace bench
