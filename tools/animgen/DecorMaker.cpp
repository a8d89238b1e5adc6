/*
 * Draws scenery parts in two given colours and bakes their movement into one looping clip. build()
 * registers a picture for each region, adds the parts that use them and picks a pose function for
 * the kind, which turns a time in the loop into poses. It samples that function at even steps to
 * fill the clip's keys. Poses are matched to parts by position, so the function must push them in
 * the order of the addPart calls. valid() has to pass before build().
 */
#include "DecorMaker.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Log.h"
#include "Fields.h"

namespace animgen {
namespace {

constexpr float kPi = 3.14159265358979f;
// Keys per second of the clip: a border of 3 seconds gets 45 steps and so 46 keys.
constexpr float kFps = 15;

Color ink() { return hexColor("2a1e16"); }

// Blades fan out from feet near the origin, with t from -0.5 at the left to 0.5 at the right; a
// single blade gets 0, which avoids dividing by zero. Outer blades are shorter: at height 30 they
// reach about 24.
Canvas grassTuft(Color main, float height, int blades) {
    Canvas c(120, static_cast<int>(height) + 30, 60, 10);
    Mask edge = c.mask(), fill = c.mask();
    for (int i = 0; i < blades; ++i) {
        float t = blades > 1 ? static_cast<float>(i) / (blades - 1) - 0.5f : 0.f;
        float h = height * (0.7f + 0.3f * std::cos(t * 2.4f));
        Pt tip{t * 60.f, h};
        std::vector<Pt> blade{{t * 24 - 6, 0}, {t * 24 + 6, 0}, tip};
        fill.polygon(blade);
        edge.polygon(blade, 2.5f);
    }
    c.paint(fill, edge, scaled(main, 1.3f), scaled(main, 0.7f), height, 0, scaled(main, 0.35f));
    return c;
}

// A small flower on a short stem, the stem's foot at the origin.
Canvas flower(Color petals, Color stem) {
    Canvas c(40, 56, 20, 6);
    Mask stalk = c.mask();
    stalk.capsule({0, 0}, {0, 24}, 1.6f, 1.2f);
    c.fill(stalk, scaled(stem, 0.8f));
    Mask fill = c.mask(), edge = c.mask();
    for (int k = 0; k < 5; ++k) {
        const float a = 2 * kPi * k / 5;
        // The angle a is counted clockwise from straight up, so a turn of 90 - a degrees points
        // each petal's long axis away from the heart.
        fill.ellipse({6.5f * std::sin(a), 29 + 6.5f * std::cos(a)}, 5, 3.6f, -a * 180 / kPi + 90);
        edge.ellipse({6.5f * std::sin(a), 29 + 6.5f * std::cos(a)}, 5, 3.6f, -a * 180 / kPi + 90, 1.6f);
    }
    c.paint(fill, edge, scaled(petals, 1.25f), scaled(petals, 0.85f), 36, 22, ink());
    Mask heart = c.mask();
    heart.ellipse({0, 29}, 3.2f, 3.2f);
    c.fill(heart, hexColor("ffe27a"));
    return c;
}

Canvas pole(Color wood, Color accent) {
    Canvas c(40, 180, 20, 10);
    Mask fill = c.mask(), edge = c.mask();
    fill.capsule({0, 0}, {0, 146}, 5, 5);
    edge.capsule({0, 0}, {0, 146}, 5, 5, 3);
    c.paint(fill, edge, scaled(wood, 1.2f), scaled(wood, 0.8f), 146, 0, ink());
    Mask knob = c.mask(), knobEdge = c.mask();
    knob.ellipse({0, 148}, 8, 8);
    knobEdge.ellipse({0, 148}, 8, 8, 0, 3);
    c.paint(knob, knobEdge, scaled(accent, 1.2f), accent, 156, 140, ink());
    return c;
}

// One strip of the banner cloth: its left edge at the origin.
Canvas clothStrip(Color main, Color accent, int index, int count) {
    // The width must stay equal to the step of 34 by which build() finds where the next strip
    // starts.
    const float w = 34, h = 70;
    Canvas c(static_cast<int>(w) + 24, static_cast<int>(h) + 30, 10, h + 14);
    Mask fill = c.mask(), edge = c.mask();
    bool last = index == count - 1;
    // The last strip ends in a notch 14 deep; the others run 2 past their width so that neighbours
    // overlap and no gap opens when they turn against each other.
    std::vector<Pt> shape = last ? std::vector<Pt>{{0, 0}, {w, 0}, {w - 14, -h / 2}, {w, -h}, {0, -h}}
                                 : std::vector<Pt>{{0, 0}, {w + 2, 0}, {w + 2, -h}, {0, -h}};
    fill.polygon(shape);
    edge.polygon(shape, 2.5f);
    c.paint(fill, edge, scaled(main, 1.15f), scaled(main, 0.8f), 0, -h, ink());
    Mask stripe = c.mask();
    stripe.roundBox({w / 2, -10}, w / 2 + 1, 4, 1);
    c.fill(stripe, accent);
    if (index == 1) {
        Mask emblem = c.mask();
        emblem.polygon({{w / 2, -22}, {w / 2 + 12, -36}, {w / 2, -52}, {w / 2 - 12, -36}});
        c.fill(emblem, accent);
    }
    return c;
}

Canvas leaf(Color main, int variant) {
    Canvas c(50, 50, 25, 25);
    Mask fill = c.mask(), edge = c.mask();
    fill.ellipse({0, 0}, 15, 7, variant * 25.f);
    edge.ellipse({0, 0}, 15, 7, variant * 25.f, 2);
    Color tone = scaled(main, 0.85f + 0.12f * variant);
    c.paint(fill, edge, scaled(tone, 1.2f), scaled(tone, 0.8f), 7, -7, scaled(tone, 0.35f));
    Mask vein = c.mask();
    Pt a{-12, 0}, b{12, 0};
    float r = variant * 25.f * kPi / 180;
    // A capsule takes end points and no angle, so the vein is turned by hand to lie along the
    // ellipse; the terms in y drop out because both points have y = 0.
    vein.capsule({a.x * std::cos(r), a.x * std::sin(r)}, {b.x * std::cos(r), b.x * std::sin(r)}, 0.8f, 0.8f);
    c.fill(vein, scaled(tone, 0.55f));
    return c;
}

}  // namespace

DecorMaker::DecorMaker(std::map<std::string, std::string> fields) : f_(std::move(fields)) {}

bool DecorMaker::valid() const {
    auto get = [&](const char* k) { return field(f_, k); };
    bool ok = true;
    std::string kind = get("kind");
    if (kind != "border" && kind != "banner" && kind != "leaves") {
        ENG_LOGE("animgen: scenery %s: unknown kind", get("name").c_str());
        ok = false;
    }
    if (get("name").empty() || get("name").find_first_of("/\\. ") != std::string::npos) {
        ENG_LOGE("animgen: scenery: bad or missing name");
        ok = false;
    }
    for (const char* c : {"main", "accent"}) {
        std::string v = get(c);
        // Only lowercase hex digits pass: "6e4a2c" does, "6E4A2C" and "#6e4a2c" do not.
        if (v.size() != 6 || v.find_first_not_of("0123456789abcdef") != std::string::npos) {
            ENG_LOGE("animgen: scenery %s: bad or missing %s", get("name").c_str(), c);
            ok = false;
        }
    }
    return ok;
}

Skeleton DecorMaker::build() const {
    const std::string n = f_.at("name");
    const std::string kind = f_.at("kind");
    const Color main = hexColor(f_.at("main")), accent = hexColor(f_.at("accent"));
    Skeleton sk(n);
    auto region = [&](const std::string& part) { return n + "_" + part + ".png"; };
    // One pose function per kind: the time in the loop to every part's pose.
    std::function<std::vector<PartPose>(float)> posed;
    float duration = 2.0f;

    if (kind == "border") {
        // A low strip of grass and flowers along the bottom edge, its blades
        // about 30 px high, so that it frames the screen without hiding
        // anything that stands above it.
        sk.addRegion(region("grass_high"), grassTuft(main, 30, 6));
        sk.addRegion(region("grass_low"), grassTuft(scaled(main, 1.15f), 20, 5));
        sk.addRegion(region("flower"), flower(accent, main));
        const float grassX[8] = {-140, -100, -62, -22, 18, 58, 98, 138};
        const float flowerX[4] = {-120, -42, 38, 118};
        for (int i = 0; i < 8; ++i) sk.addPart("grass_" + std::to_string(i), region(i % 2 ? "grass_low" : "grass_high"));
        for (int i = 0; i < 4; ++i) sk.addPart("flower_" + std::to_string(i), region("flower"));
        duration = 3.0f;
        // Captures by value, since the function is called after this block has ended and its
        // position tables are gone. Grass poses come before flower poses, as the parts were added.
        posed = [=](float p) {
            std::vector<PartPose> out;
            for (int i = 0; i < 8; ++i) {
                PartPose gr;
                gr.x = grassX[i];
                gr.y = -4;
                // One whole sine cycle over p brings each blade back to its start at the loop's
                // end; the offset of 0.17 per blade makes the sway travel along the strip.
                gr.rotation = 5 * std::sin(2 * kPi * (p + i * 0.17f));
                out.push_back(gr);
            }
            for (int i = 0; i < 4; ++i) {
                PartPose fl;
                fl.x = flowerX[i];
                fl.y = -2;
                fl.rotation = 6 * std::sin(2 * kPi * (p + 0.4f + i * 0.23f));
                fl.scaleX = fl.scaleY = i % 2 ? 0.85f : 1.f;
                out.push_back(fl);
            }
            return out;
        };
    } else if (kind == "banner") {
        const int strips = 4;
        sk.addRegion(region("pole"), pole(hexColor("6e4a2c"), accent));
        for (int i = 0; i < strips; ++i) sk.addRegion(region("cloth_" + std::to_string(i)), clothStrip(main, accent, i, strips));
        sk.addPart("pole", region("pole"));
        for (int i = strips - 1; i >= 0; --i) sk.addPart("cloth_" + std::to_string(i), region("cloth_" + std::to_string(i)));
        duration = 1.2f;
        posed = [=](float p) {
            std::vector<PartPose> out;
            PartPose po;
            po.x = -80;
            po.y = -70;
            out.push_back(po);
            // Each strip hangs from the end of the one before it, a wave running along them.
            std::vector<PartPose> cloth(strips);
            // The pole's foot is at (-80, -70) and its shaft is 146 long, so the cloth is tied 6
            // below the shaft's top.
            Pt at{-76, 70};
            float angle = 0;
            for (int i = 0; i < strips; ++i) {
                // The swing grows towards the free end, from 2.25 degrees on the first strip to 9
                // on the last, around a droop of 4; the last strip thus moves between -13 and 5.
                float wave = 9.f * (i + 1) / strips * std::sin(2 * kPi * (p - i * 0.18f));
                angle = -4.f + wave;
                cloth[i].x = at.x;
                cloth[i].y = at.y;
                cloth[i].rotation = angle;
                cloth[i].scaleY = 1 - 0.04f * i * std::fabs(std::sin(2 * kPi * (p - i * 0.18f)));
                float r = angle * kPi / 180;
                // Steps one strip width along the turned strip to the next one's start. This needs
                // the strips in order from the pole outwards, although their poses are pushed in
                // reverse to match the parts.
                at = {at.x + 34 * std::cos(r), at.y + 34 * std::sin(r)};
            }
            for (int i = strips - 1; i >= 0; --i) out.push_back(cloth[i]);
            return out;
        };
    } else {  // leaves
        const int count = 7;
        for (int v = 0; v < 3; ++v) sk.addRegion(region("leaf_" + std::to_string(v)), leaf(v == 1 ? accent : main, v));
        for (int i = 0; i < count; ++i) sk.addPart("leaf_" + std::to_string(i), region("leaf_" + std::to_string(i % 3)));
        duration = 4.0f;
        posed = [=](float p) {
            std::vector<PartPose> out;
            for (int i = 0; i < count; ++i) {
                // Each leaf crosses the box from upper left to lower right once a loop, at its own phase.
                float q = std::fmod(p + i / static_cast<float>(count), 1.f);
                PartPose l;
                // The sway completes whole cycles as q goes from 0 to 1, but the straight drift
                // jumps back by 300 when q wraps, which the alpha below has to hide.
                l.x = -150 + 300 * q + 14 * std::sin(2 * kPi * (q * 2 + i * 0.3f));
                l.y = 190 - 170 * q + 10 * std::sin(2 * kPi * (q * 3 + i * 0.5f)) - (i % 3) * 14;
                l.rotation = 360 * q * (i % 2 ? 1 : -1) + i * 40;
                l.scaleX = 0.8f + 0.4f * std::cos(2 * kPi * (q * 2 + i * 0.2f));
                l.scaleY = 0.9f + 0.1f * (i % 3);
                // Fades in and out at the box edges, fully clear when it wraps round.
                l.alpha = std::clamp((std::min(q, 1 - q) - 0.05f) * 10, 0.f, 1.f);
                // The alpha is 0 up to q = 0.05, 0.5 at 0.1 and 1 from 0.15 to 0.85. The clear
                // stretch round the wrap lasts a tenth of the loop, about 6 of its 60 steps, so
                // the jump falls between clear keys.
                out.push_back(l);
            }
            return out;
        };
    }

    sk.setSetup(posed(0));
    Clip c;
    c.name = n;
    c.duration = duration;
    // Rounds to the nearest step so that a small floating-point error in a product such as 1.2 *
    // 15 cannot cost the clip a key.
    int steps = static_cast<int>(std::lround(duration * kFps));
    for (int i = 0; i <= steps; ++i) {
        float p = static_cast<float>(i) / static_cast<float>(steps);
        std::vector<PartPose> pose = posed(p < 1 ? p : 0);  // the last key repeats the first: a seamless loop
        c.keys.push_back({duration * p, pose});
    }
    sk.addClip(std::move(c));
    return sk;
}

}  // namespace animgen
