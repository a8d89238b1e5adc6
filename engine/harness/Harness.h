#pragma once
// Drives the engine headless for tests and scripted runs: a window size, an
// asset root, a writable directory (by default a fresh temporary one,
// removed afterwards; a scripted run may name its save folder), a
// manual clock that follows frame time, a seeded random stream, a captured
// log, a recording sound engine and HTTP client stamped with frame times
// (answers come through the director's task queue, on the next frame), a
// director with its running scene, synchronous input between frames,
// tag-path look-ups, per-node queries and a text dump of the tree.
// One per test (or per scripted run); owns everything it creates.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/RecordingAudioEngine.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Random.h"
#include "harness/RecordingHttpClient.h"
#include "runner/GameThreadPoster.h"
#include "scene/Director.h"
#include "scene/Node.h"

namespace eng {

struct HarnessOptions {
    int width = 800;
    int height = 480;
    std::string assetRoot;          // empty: an empty temporary directory tests may fill
    std::string writablePath;       // empty: a fresh temporary directory, removed afterwards
    uint32_t seed = 1;
    int64_t epoch = 1767225600;     // the manual clock's start
    int tzOffsetSeconds = 0;
    bool captureLog = true;         // keep log lines for inspection instead of printing
    bool missingFrameMarks = false; // off, so draw lists are the same in every build type
};

// One captured log line with the frame time at which it was written.
struct LogRecord {
    double time = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

// What the harness can say about one node.
struct NodeInfo {
    std::string type;
    int tag = Node::kNoTag;
    int z = 0;
    bool visible = true;
    bool running = false;
    bool enabled = true;
    Rect worldBox;                  // in design units (window pixels / sx, sy)
    Size size;                      // content size, unscaled
    std::string frameName;
    std::string text;               // for nodes that show a text
    int opacity = 255;
    Color3B color;
    int runningActions = 0;
    std::vector<std::string> timers;
};

class Harness {
public:
    // Sets up a fresh world for one test.
    explicit Harness(HarnessOptions options = HarnessOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The director.
    Director& director() { return *director_; }
    // The running scene.
    Scene* scene() const { return director_->runningScene(); }
    // The file system (asset root and temporary writable directory).
    FileSystem& files() { return *files_; }
    // The manual clock.
    ManualClock& clock() { return clock_; }
    // The seeded random stream.
    Random& random() { return random_; }
    // The recording sound engine; each call carries the frame time it came at.
    RecordingAudioEngine& audio() { return *audio_; }
    // The recording HTTP client; answers are delivered in the next frame's tasks.
    RecordingHttpClient& http() { return *http_; }
    // The time records carry: inside a frame the time that frame reaches,
    // between frames the time of the last one.
    double recordTime() const { return logTime_.load(); }
    // A copy of the captured log lines, oldest first (empty when not
    // capturing). Lines from other threads are captured too.
    std::vector<LogRecord> logRecords() const;
    // Whether some captured line contains the text.
    bool logged(const std::string& text) const;
    // How many captured lines contain the text.
    int loggedCount(const std::string& text) const;
    // The design scale: window width / 800 and height / 480.
    float sx() const { return sx_; }
    float sy() const { return sy_; }

    // One frame of dt seconds (while stopped only the wall clock moves).
    void frame(double dt);
    // Frames of 1/60 s covering the time, plus a last partial one.
    void advance(double seconds);
    // Runs the app's background hook (the frame loop stops).
    void background();
    // Runs the app's foreground hook (the frame loop starts).
    void foreground();

    // A finger goes down at a window point.
    void down(int id, Vec2 window);
    // A finger moves.
    void move(int id, Vec2 window);
    // A finger comes up.
    void up(int id, Vec2 window);
    // A touch is cancelled.
    void cancel(int id, Vec2 window);
    // Presses and releases at the centre of the node's window box; false
    // (see lastError) when the front-most receiver there would not take it
    // for that node.
    bool tap(Node* node);
    // Taps the node at a tag path.
    bool tap(const std::string& path);
    // Presses and releases at a design point (scaled by sx, sy).
    void tapAt(Vec2 design);
    // Drags between design points over the time, in steps with frames between.
    void drag(Vec2 fromDesign, Vec2 toDesign, double seconds, int steps);
    // Presses and releases the back key.
    void back();
    // Presses and releases a key.
    void key(Key k);
    // Starts editing an edit box as a tap inside it would; false (see
    // lastError) when the node is no edit box or it refuses (disabled, off the tree).
    bool focus(Node* editBox);
    // Types UTF-8 into the focused edit box; false when none is focused.
    bool type(const std::string& utf8);
    // Sets an edit box's text directly; false when the node is no edit box.
    bool setText(Node* editBox, const std::string& utf8);
    // Why the last tap failed.
    const std::string& lastError() const { return error_; }

    // The node at a tag path from the running scene ("0/2/552#2": the
    // first child with each tag, "#n" the n-th sibling with it), or null.
    Node* find(const std::string& path) const;
    // The queries of one node.
    NodeInfo info(const Node* node) const;
    // A text dump of the subtree (the running scene when null), one node per line.
    std::string dump(const Node* from = nullptr) const;
    // A window point in design units.
    Vec2 toDesign(Vec2 window) const { return {window.x / sx_, window.y / sy_}; }
    // A design point in window pixels.
    Vec2 toWindow(Vec2 design) const { return {design.x * sx_, design.y * sy_}; }
    // Number of live nodes in the process.
    static int64_t liveNodes() { return Node::liveCount(); }

private:
    void dumpNode(const Node* n, int depth, std::string& out) const;
    HarnessOptions options_;
    std::string tempDir_;
    mutable std::mutex logMutex_;
    std::vector<LogRecord> records_;
    std::atomic<double> logTime_{0};
    bool capturing_ = false;
    LogSink previousSink_;
    std::unique_ptr<FileSystem> files_;
    ManualClock clock_;
    Random random_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<RecordingAudioEngine> audio_;
    std::unique_ptr<GameThreadPoster> poster_;
    std::unique_ptr<RecordingHttpClient> http_;
    float sx_ = 1, sy_ = 1;
    std::string error_;
};

}  // namespace eng
