/*
 * Runs the engine without a player: it builds a file system, clock and Director, then drives
 * frames, touches, keys and text from calls. Time moves only through frame() and advance(), and
 * input goes through the Director's injection calls, except that focus() and setText() act on an
 * edit box directly. Nodes are found by tag paths and reported as NodeInfo or a text dump. Log
 * lines can be captured, each stamped with the frame time it belongs to.
 */
#include "harness/Harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "scene/DestroyQueue.h"
#include "scene/EditBox.h"

namespace eng {
namespace {

std::string makeTempDir() {
    char tmpl[] = "/tmp/belq_harness_XXXXXX";
    const char* p = mkdtemp(tmpl);
    if (!p) {
        ENG_LOGE("harness: cannot create a temporary directory");
        // This fallback lacks the harness prefix, so the destructor's check keeps it from being
        // deleted.
        return "/tmp/";
    }
    return p;
}

std::string fmtFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

Harness::Harness(HarnessOptions options)
    : options_(std::move(options)), clock_(options_.epoch, options_.tzOffsetSeconds), random_(options_.seed) {
    // Capture starts before anything else is built, so errors from the set-up below are recorded
    // too.
    if (options_.captureLog) {
        capturing_ = true;
        previousSink_ = log::setSink([this](LogLevel level, const std::string& text) {
            // A sink runs on whichever thread logs, hence the lock around the records.
            std::lock_guard<std::mutex> lock(logMutex_);
            records_.push_back({logTime_.load(), level, text});
        });
    }
    tempDir_ = makeTempDir();
    std::string root = options_.assetRoot;
    if (root.empty()) {
        root = tempDir_ + "/assets";
        makeDirectories(root);
    }
    std::string writable = options_.writablePath.empty() ? tempDir_ + "/writable/" : options_.writablePath;
    files_ = std::make_unique<FileSystem>(root, writable);
    if (!makeDirectories(files_->writablePath())) ENG_LOGE("harness: cannot create the writable directory");
    director_ = std::make_unique<Director>(Size(options_.width, options_.height), files_.get(), &clock_);
    director_->setMissingFrameMarks(options_.missingFrameMarks);
    // Window pixels per design unit, for an 800 by 480 design: a window 1600 wide gives sx_ = 2.
    sx_ = options_.width / 800.0f;
    sy_ = options_.height / 480.0f;
    director_->runWithScene(Scene::create());
}

Harness::~Harness() {
    // The director goes first, while the files and clock it was given pointers to still exist. The
    // sink is restored only after the drain, so lines logged during teardown are still captured.
    director_.reset();
    DestroyQueue::drain();
    if (capturing_) log::setSink(std::move(previousSink_));
    std::error_code ec;
    // Only a directory made by makeTempDir() is deleted; a writable path or asset root supplied in
    // the options stays unless it lies inside it.
    if (tempDir_.rfind("/tmp/belq_harness_", 0) == 0) std::filesystem::remove_all(tempDir_, ec);
}

std::vector<LogRecord> Harness::logRecords() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return records_;
}

bool Harness::logged(const std::string& text) const { return loggedCount(text) > 0; }

int Harness::loggedCount(const std::string& text) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    int n = 0;
    for (const auto& r : records_)
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

void Harness::frame(double dt) {
    if (director_->loopStopped()) {
        // With the loop stopped no frame runs, but the clock still moves, so time passes for
        // whatever reads it.
        clock_.advance(dt);
        return;
    }
    // Lines written during the frame carry the time the frame reaches.
    if (!director_->isShutDown()) logTime_.store(director_->elapsedTime() + (dt > 0 ? dt : 0));
    director_->frame(dt);
}

void Harness::advance(double seconds) {
    const double step = Director::kFrameInterval;
    // The small tolerance keeps a rounding error from losing a frame when seconds is a multiple of
    // the interval. Any remainder becomes one shorter frame: with an interval of 0.25, 0.6 seconds
    // would run two full frames and one of 0.1.
    long whole = static_cast<long>(std::floor(seconds / step + 1e-9));
    for (long i = 0; i < whole; ++i) frame(step);
    double rest = seconds - whole * step;
    if (rest > 1e-9) frame(rest);
}

void Harness::background() { director_->enterBackground(); }

void Harness::foreground() { director_->enterForeground(); }

void Harness::down(int id, Vec2 window) { director_->injectTouch(TouchPhase::Began, id, window); }

void Harness::move(int id, Vec2 window) { director_->injectTouch(TouchPhase::Moved, id, window); }

void Harness::up(int id, Vec2 window) { director_->injectTouch(TouchPhase::Ended, id, window); }

void Harness::cancel(int id, Vec2 window) { director_->injectTouch(TouchPhase::Cancelled, id, window); }

// Taps the centre of the node's box, but first probes who would take the touch and sends nothing
// if that is unrelated to the node. On refusal error_ holds the reason. The box is already in
// window pixels, so the point needs no toWindow().
bool Harness::tap(Node* node) {
    error_.clear();
    if (!node) {
        error_ = "no node to tap";
        return false;
    }
    if (!node->isRunning()) {
        error_ = std::string(node->typeName()) + " tag " + std::to_string(node->tag()) + " is not running";
        return false;
    }
    Rect box = node->worldBox();
    Vec2 centre(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2);
    Node* target = nullptr;
    Node* receiver = director_->input().probe(scene(), centre, &target);
    // True when inner is outer itself or one of its descendants.
    auto within = [](const Node* inner, const Node* outer) {
        for (const Node* n = inner; n; n = n->parent())
            if (n == outer) return true;
        return false;
    };
    // Either direction counts: a label inside a button passes when the button receives the touch,
    // and so does a container whose child receives it. Both the receiver and the target must be
    // related to the node this way.
    bool ok = receiver && (within(node, receiver) || within(receiver, node)) && target &&
              (within(node, target) || within(target, node));
    if (!ok) {
        error_ = receiver ? std::string("the front-most receiver at the point is ") + receiver->typeName() + " tag " +
                                std::to_string(receiver->tag()) + ", which would not act on the node"
                          : std::string("no receiver would take a touch at the node's centre");
        return false;
    }
    down(0, centre);
    up(0, centre);
    return true;
}

bool Harness::tap(const std::string& path) {
    Node* n = find(path);
    if (!n) {
        error_ = "no node at " + path;
        return false;
    }
    return tap(n);
}

void Harness::tapAt(Vec2 design) {
    Vec2 w = toWindow(design);
    down(0, w);
    up(0, w);
}

// Each step lets its share of the time pass before moving, so frames run between the touches. From
// x = 100 to 200 in 4 steps, the moves land on 125, 150, 175 and 200, and the release repeats the
// end point.
void Harness::drag(Vec2 fromDesign, Vec2 toDesign, double seconds, int steps) {
    if (steps < 1) steps = 1;
    down(0, toWindow(fromDesign));
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        float t = static_cast<float>(i) / steps;
        move(0, toWindow(fromDesign + (toDesign - fromDesign) * t));
    }
    up(0, toWindow(toDesign));
}

void Harness::back() {
    director_->injectKey(Key::Back, true);
    director_->injectKey(Key::Back, false);
}

void Harness::key(Key k) {
    director_->injectKey(k, true);
    director_->injectKey(k, false);
}

bool Harness::focus(Node* editBox) {
    error_.clear();
    // The cast yields null both for a null node and for one of another type, so both get the same
    // error.
    auto* box = dynamic_cast<EditBox*>(editBox);
    if (!box) {
        error_ = "not an edit box";
        return false;
    }
    DestroyQueue::Scope scope;
    if (!box->beginEditing()) {
        error_ = "the edit box refuses to edit (disabled or not running)";
        return false;
    }
    return true;
}

bool Harness::type(const std::string& utf8) { return director_->injectText(utf8); }

// Sets the text on the box itself, with no need for focus, unlike type(), which injects it through
// the director. error_ is left as it was.
bool Harness::setText(Node* editBox, const std::string& utf8) {
    auto* box = dynamic_cast<EditBox*>(editBox);
    if (!box) return false;
    box->setText(utf8);
    return true;
}

// Walks down from the scene, one path segment per level. Each segment is a child's tag, optionally
// followed by # and a position among the children sharing that tag, counted from 1. So "3/7#2" is
// the second child tagged 7 under the first child tagged 3. A malformed segment or a missing child
// gives null.
Node* Harness::find(const std::string& path) const {
    Node* n = scene();
    size_t pos = 0;
    // Allowing pos to equal the length lets an empty path or a trailing slash produce an empty
    // segment, which is rejected below.
    while (n && pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part.empty()) return nullptr;
        int nth = 1;
        size_t hash = part.find('#');
        char* end = nullptr;
        long tag = std::strtol(part.c_str(), &end, 10);
        // The number must fill the segment up to the # or its end, so "7x" and "x7" are both
        // refused.
        if (end == part.c_str() || (hash == std::string::npos ? *end != '\0' : static_cast<size_t>(end - part.c_str()) != hash))
            return nullptr;
        if (hash != std::string::npos) {
            char* e2 = nullptr;
            nth = static_cast<int>(std::strtol(part.c_str() + hash + 1, &e2, 10));
            // A bare "7#" parses as 0 and is refused here.
            if (*e2 != '\0' || nth < 1) return nullptr;
        }
        Node* next = nullptr;
        for (const auto& c : n->children()) {
            // The count drops only on a tag match, because && skips the decrement for other
            // children.
            if (c->tag() == tag && --nth == 0) {
                next = c.get();
                break;
            }
        }
        n = next;
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return n;
}

// Takes a snapshot of the node's state; a null node gives a default NodeInfo.
NodeInfo Harness::info(const Node* node) const {
    NodeInfo i;
    if (!node) return i;
    i.type = node->typeName();
    i.tag = node->tag();
    i.z = node->zOrder();
    i.visible = node->isVisible();
    i.running = node->isRunning();
    i.enabled = node->isEnabled();
    Rect w = node->worldBox();
    // Converted back from window pixels to design units: at sx_ = 2, an x of 400 is reported as
    // 200.
    i.worldBox = Rect(w.minX() / sx_, w.minY() / sy_, w.size.width / sx_, w.size.height / sy_);
    i.size = node->contentSize();
    i.frameName = node->frameName();
    i.text = node->text();
    i.opacity = node->opacity();
    i.color = node->color();
    i.runningActions = node->numberOfRunningActions();
    i.timers = node->timerKeys();
    return i;
}

// Writes one line per node, parent before children, indented two spaces per level. Type, z,
// position and size always appear; the other properties are written only when they differ from the
// usual value, which keeps dumps short and easy to compare.
void Harness::dumpNode(const Node* n, int depth, std::string& out) const {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n->typeName();
    if (n->tag() != Node::kNoTag) out += " tag=" + std::to_string(n->tag());
    out += " z=" + std::to_string(n->zOrder());
    out += " pos=(" + fmtFloat(n->position().x) + "," + fmtFloat(n->position().y) + ")";
    out += " size=" + fmtFloat(n->contentSize().width) + "x" + fmtFloat(n->contentSize().height);
    if (n->scaleX() != 1 || n->scaleY() != 1) out += " scale=(" + fmtFloat(n->scaleX()) + "," + fmtFloat(n->scaleY()) + ")";
    if (n->rotation() != 0) out += " rot=" + fmtFloat(n->rotation());
    if (n->opacity() != 255) out += " opacity=" + std::to_string(n->opacity());
    if (!n->isVisible()) out += " hidden";
    if (!n->isEnabled()) out += " disabled";
    std::string frame = n->frameName();
    if (!frame.empty()) out += " frame=" + frame;
    std::string extra = n->describe();
    if (!extra.empty()) out += " " + extra;
    out += "\n";
    for (const auto& c : n->children()) dumpNode(c.get(), depth + 1, out);
}

std::string Harness::dump(const Node* from) const {
    std::string out;
    // Null means the whole scene; with no scene either, the dump is empty.
    if (!from) from = scene();
    if (from) dumpNode(from, 0, out);
    return out;
}

}  // namespace eng
