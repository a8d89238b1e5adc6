// Headless frame cost: an empty frame beside trees of 1000 and 2000 sprites
// that each run a repeating action and a one-second timer, with and
// without building the draw list.

#include <chrono>
#include <cstdio>

#include "BenchRegistry.h"
#include "harness/Harness.h"
#include "scene/MoveTo.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Sprite.h"

namespace {

// One 64x64 frame that covers the whole of u.png, so every sprite made from it draws from the same
// texture.
std::string sheet() {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>unit.png</key><dict><key>frame</key><string>{{0,0},{64,64}}</string></dict>"
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>u.png</string>"
           "<key>size</key><string>{64,64}</string></dict></dict></plist>";
}

// Average microseconds per frame; `commands` gets the draw-list length of the last frame.
double microsPerFrame(eng::Harness& h, int frames, bool draw, size_t* commands = nullptr) {
    // The clock brackets the whole loop, and the total is divided by the frame count, so
    // single-frame spikes are averaged in, not shown.
    auto t0 = std::chrono::steady_clock::now();
    size_t last = 0;
    for (int i = 0; i < frames; ++i) {
        h.frame(1.0 / 60);
        // The frame is stepped in both modes, so the drawn figure includes the step cost, and the
        // difference between the two is the cost of the draw list.
        if (draw) last = h.director().buildDrawList().commands().size();
    }
    auto t1 = std::chrono::steady_clock::now();
    if (commands) *commands = last;
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

void frameCost(int sprites) {
    eng::HarnessOptions o;
    o.captureLog = false;
    eng::Harness h(o);
    h.director().frameCache().addSheetFromText("u.plist", sheet());
    int ticks = 0;
    for (int i = 0; i < sprites; ++i) {
        auto s = eng::Sprite::create("unit.png");
        // Rows of 40, 20 units apart across and 10 up: sprite 85 gets column 5, row 2, so position
        // (100, 20).
        s->setPosition(static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 10);
        h.scene()->addChild(s, i % 7, i);
        s->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(0.5, 1.05f), eng::ScaleTo::create(0.5, 0.95f)})));
        // Only even sprites get the second action, so 1000 sprites run 1500 repeating actions.
        if (i % 2 == 0) s->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
        s->schedule("updateSecond", 1.0, [&ticks](float) { ++ticks; });
    }
    h.advance(0.5);  // warm up
    const int frames = 600;
    // Both passes run on the same scene, one after the other. Each steps 600 frames of 1/60, ten
    // simulated seconds, and ticks adds up the timer calls of both.
    double plain = microsPerFrame(h, frames, false);
    size_t commands = 0;
    double drawn = microsPerFrame(h, frames, true, &commands);
    std::printf("%5d sprites: %8.1f us/frame (step only), %8.1f us/frame with the draw list (%zu quads), %d timer calls\n",
                sprites, plain, drawn, commands, ticks);
}

// The baseline: no sprites, actions or timers are added, and 20000 frames are averaged instead of
// 600.
bench::Register emptyFrame("scene_empty_frame", [] {
    eng::HarnessOptions o;
    o.captureLog = false;
    eng::Harness h(o);
    double us = microsPerFrame(h, 20000, false);
    double drawn = microsPerFrame(h, 20000, true);
    std::printf("empty frame:  %8.3f us/frame (step only), %8.3f us/frame with the draw list\n", us, drawn);
});

bench::Register sprites1000("scene_1000_sprites", [] { frameCost(1000); });
bench::Register sprites2000("scene_2000_sprites", [] { frameCost(2000); });

}  // namespace
