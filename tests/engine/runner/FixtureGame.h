#pragma once
// A tiny game for the runner tests. Its asset tree holds one sheet with a
// button, its pressed picture and a lamp that is off or on. The game's root
// layer (z 0, tag 0 in the running scene) holds a design-space container
// scaled by (W/800, H/480) with the button at (200, 240) and the lamp at
// (600, 240), a label at (350, 100) and an edit box at (400, 420) (tag
// path 0/1/6); the button's call-back switches the
// lamp on, changes the label's text and posts a task.
// A badge sprite hangs beside the root (scene tag 9). The layer takes the
// touches nothing else claims and the back key, runs a
// 1 s timer, and writes what it saw into an Observed the test owns.

#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/BackendFixtures.h"
#include "audio/NullAudioEngine.h"
#include "base/Clock.h"
#include "net/CurlHttpClient.h"
#include "runner/GameContext.h"
#include "scene/Director.h"
#include "scene/EditBox.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "engine/scene/TestNodes.h"
#include "engine/text/FontFixture.h"

namespace runner_test {

// The lamp's colours and the button's, as painted into the sheet.
constexpr Uint32 kLampOff = 0xFF505050;
constexpr Uint32 kLampOn = 0xFF20C040;
constexpr Uint32 kButton = 0xFFC03020;
constexpr Uint32 kButtonPressed = 0xFF2040C0;

constexpr float kButtonX = 200, kButtonY = 240;
constexpr float kLampX = 600, kLampY = 240;
// The label's left end and baseline row; it reads "A", and "BBBB" once the
// button was pressed, in the test font at scale 2.
constexpr float kLabelX = 350, kLabelY = 100;
constexpr const char* kLabelBefore = "A";
constexpr const char* kLabelAfter = "BBBB";

// Writes the hand-made test font ("fonts/test.fnt") and its page: each
// glyph a white box with a dark notch at its top-left, so order, offsets
// and kerning all show.
inline void writeFixtureFont(const std::string& root) {
    std::filesystem::create_directories(root + "/fonts");
    eng::FileSystem(root, root).writeAtomic(root + "/fonts/test.fnt", fixture::kFontWithQuestion);
    struct Glyph {
        int x, y, w, h;
    } glyphs[] = {{0, 0, 9, 14},  {10, 0, 11, 14}, {22, 0, 11, 14}, {34, 0, 7, 14}, {42, 0, 8, 15},
                  {51, 0, 8, 12}, {60, 0, 9, 16},  {70, 0, 8, 17},  {79, 0, 6, 10}, {86, 0, 6, 13},
                  {93, 0, 3, 14}, {97, 0, 11, 14}};
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page, nullptr, 0);
    for (const Glyph& g : glyphs) {
        SDL_Rect box{g.x, g.y, g.w, g.h}, notch{g.x, g.y, 2, 3};
        SDL_FillRect(page, &box, 0xFFFFFFFF);
        SDL_FillRect(page, &notch, 0xFF202020);
    }
    IMG_SavePNG(page, (root + "/fonts/test font_0.png").c_str());
    SDL_FreeSurface(page);
}

// Writes the fixture's sheet, picture and font under the asset root.
inline void writeFixtureAssets(const std::string& root) {
    backend_test::writePicture(root, "ui/ui.png", 64, 32,
                               {{{0, 0, 32, 16}, kButton},
                                {{32, 0, 32, 16}, kButtonPressed},
                                {{0, 16, 16, 16}, kLampOff},
                                {{16, 16, 16, 16}, kLampOn}});
    std::string sheet = enginetest::sheetText("ui.png", {{"button.png", 0, 0, 32, 16},
                                                         {"button_on.png", 32, 0, 32, 16},
                                                         {"lamp_off.png", 0, 16, 16, 16},
                                                         {"lamp_on.png", 16, 16, 16, 16}});
    eng::FileSystem(root, root).writeAtomic(root + "/ui/ui.plist", sheet);
    writeFixtureFont(root);
}

// What the fixture game saw during a run.
struct Observed {
    bool built = false;
    int buttonPresses = 0;
    int backReleases = 0;
    int timerTicks = 0;
    int tasksRun = 0;
    uint64_t taskFrame = 0;
    // Music phase when the button was pressed.
    eng::MusicState::Phase musicAtPress = eng::MusicState::Phase::Stopped;
    // Touches the layer took: phase and window point.
    std::vector<std::pair<eng::TouchPhase, eng::Vec2>> layerTouches;
    // At the root's exit (the release of the running scene).
    bool exited = false;
    std::string typed;  // the edit box's text
    uint64_t framesAtExit = 0;
    double elapsedAtExit = 0;
    int64_t clockAtExit = 0;
    // "task" and "exit" in the order they happened.
    std::vector<std::string> order;
    // What the services said at build time: the random stream's first
    // draw, the HTTP client's CA file, the writable path, the local hour
    // and the window size.
    int32_t firstRandom = -1;
    std::string caFile;
    std::string writablePath;
    int localHour = -1;
    eng::Size windowSize;
};

class FixtureRoot : public eng::Layer {
public:
    static eng::RefPtr<FixtureRoot> create(const eng::GameContext& ctx, Observed* seen) {
        eng::RefPtr<FixtureRoot> r(new FixtureRoot());
        if (!r->init(ctx, seen)) return {};
        return r;
    }
    bool init(const eng::GameContext& ctx, Observed* seen) {
        if (!eng::Layer::init()) return false;
        seen_ = seen;
        clock_ = &ctx.clock;
        director_ = &ctx.director;
        audio_ = dynamic_cast<eng::NullAudioEngine*>(&ctx.audio);
        setTouchEnabled(true);
        setKeyboardEnabled(true);

        auto design = eng::Node::create();
        design->setScale(ctx.windowSize.width / 800.0f, ctx.windowSize.height / 480.0f);
        addChild(design, 0, 1);

        lamp_ = eng::Sprite::create("lamp_off.png");
        lamp_->setPosition(kLampX, kLampY);
        lamp_->setScale(6);
        design->addChild(lamp_, 0, 2);

        label_ = eng::Label::create(kLabelBefore, "fonts/test.fnt");
        label_->setAnchorPoint({0, 0.5f});
        label_->setPosition(kLabelX, kLabelY);
        label_->setScale(2);
        design->addChild(label_, 0, 5);

        name_ = eng::EditBox::create(eng::Size(200, 40), "button.png");
        name_->setPosition(400, 420);
        design->addChild(name_, 0, 6);

        auto item = eng::MenuItem::createWithFrames("button.png", "button_on.png", "", [this](eng::MenuItem*) {
            ++seen_->buttonPresses;
            if (audio_) seen_->musicAtPress = audio_->music().phase();
            lamp_->setSpriteFrame("lamp_on.png");
            label_->setString(kLabelAfter);
            Observed* seen = seen_;
            eng::Director* director = director_;
            director_->taskQueue().post([seen, director] {
                ++seen->tasksRun;
                seen->order.push_back("task");
                seen->taskFrame = director->frameIndex();
            });
        });
        item->setPosition(kButtonX, kButtonY);
        item->setScale(4);
        auto menu = eng::Menu::create({item});
        design->addChild(menu, 1, 3);
        menu->setTag(3);
        item->setTag(4);

        Observed* s = seen_;
        schedule("tick", 1.0, [s](float) { ++s->timerTicks; });
        return true;
    }
    void onTouchesBegan(const std::vector<eng::Touch>& t) override {
        seen_->layerTouches.push_back({eng::TouchPhase::Began, t.front().location});
    }
    void onTouchesMoved(const std::vector<eng::Touch>& t) override {
        seen_->layerTouches.push_back({eng::TouchPhase::Moved, t.front().location});
    }
    void onTouchesEnded(const std::vector<eng::Touch>& t) override {
        seen_->layerTouches.push_back({eng::TouchPhase::Ended, t.front().location});
    }
    void onKeyReleased(eng::Key k) override {
        if (k == eng::Key::Back) ++seen_->backReleases;
    }
    void onExit() override {
        seen_->exited = true;
        seen_->typed = name_->getText();
        seen_->order.push_back("exit");
        seen_->framesAtExit = director_->frameIndex();
        seen_->elapsedAtExit = director_->elapsedTime();
        seen_->clockAtExit = clock_->now();
        eng::Layer::onExit();
    }

private:
    Observed* seen_ = nullptr;
    eng::Clock* clock_ = nullptr;
    eng::Director* director_ = nullptr;
    eng::NullAudioEngine* audio_ = nullptr;
    eng::RefPtr<eng::Sprite> lamp_;
    eng::RefPtr<eng::Label> label_;
    eng::RefPtr<eng::EditBox> name_;
};

// The fixture's factory: adds the root layer to the running scene.
inline eng::GameFactory fixtureFactory(Observed* seen) {
    return [seen](const eng::GameContext& ctx) {
        ctx.director.frameCache().addSheet("ui/ui.plist");
        ctx.audio.playMusic("sound/bg.ogg", true);
        seen->firstRandom = ctx.random.next31();
        if (auto* curl = dynamic_cast<eng::CurlHttpClient*>(&ctx.http)) seen->caFile = curl->settings().caFile;
        seen->writablePath = ctx.files.writablePath();
        seen->localHour = ctx.clock.localNow().hour;
        seen->windowSize = ctx.windowSize;
        auto root = FixtureRoot::create(ctx, seen);
        if (!root) return false;
        seen->built = ctx.scene.addChild(root, 0, 0);
        // A badge beside the root: it takes no touch, and the layer behind
        // it would not act on it.
        auto badge = eng::Sprite::create("lamp_off.png");
        badge->setPosition(700, 50);
        ctx.scene.addChild(badge, 1, 9);
        return seen->built;
    };
}

}  // namespace runner_test
