/*
 * Paints an effect frame by frame and returns an armature with a single movement, "play". build()
 * scatters one set of particles, then turns each frame's index into a time p and lets the branch
 * for the kind paint a fresh canvas from p, the two colours and those particles. No frame depends
 * on the one before it; motion comes from the same particles being placed anew for each p. Within
 * a frame the order of painting matters, as glows go under shapes and bright cores over them.
 * valid() has to pass before build(), which converts the fields unchecked.
 */
#include "EffectMaker.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/Log.h"
#include "base/Random.h"
#include "Fields.h"

namespace animgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// The names valid() accepts. Each needs its branch in build(), where the last one catches whatever
// is left, so a name added only here would be drawn as a pulse.
const std::set<std::string> kKinds{"sparkle", "rays", "flamering", "lightring", "slash", "wind",
                                   "splash",  "burst", "lightning", "cross",    "sword", "shield", "pulse"};

// Starts fast and settles slowly: 0.5 gives 0.75, while 0 and 1 stay as they are.
float ease(float t) { return 1 - (1 - t) * (1 - t); }
Color white(float a = 1) { return {1, 1, 1, a}; }

// A fixed hash keeps an effect's scatter the same from run to run, which std::hash does not
// promise across libraries. Reading the bytes as unsigned gives the same seed whether or not char
// is signed. Renaming an effect changes its scatter.
uint32_t seedOf(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

struct Particle {
    float angle, speed, size, phase, drift;
};

// The braces fix the order of the random draws from left to right, angle first and drift last, so
// a seed gives the same particles with any compiler. Reordering the fields or adding a draw
// changes the look of the effects that use them.
std::vector<Particle> particles(eng::Random& r, int count) {
    std::vector<Particle> out;
    for (int i = 0; i < count; ++i)
        out.push_back({r.uniform() * 2 * kPi, 0.5f + 0.5f * r.uniform(), 0.6f + 0.8f * r.uniform(), r.uniform(),
                       r.uniform() * 2 - 1});
    return out;
}

// Eight points, alternately at the full radius and at 0.35 of it, make a star with four spikes. It
// looks the same after each quarter turn.
void star(Canvas& c, Pt at, float r, Color col, float rotDeg) {
    Mask m = c.mask();
    std::vector<Pt> pts;
    for (int i = 0; i < 8; ++i) {
        float a = (rotDeg + i * 45) * kPi / 180;
        float rr = i % 2 ? r * 0.35f : r;
        pts.push_back({at.x + std::cos(a) * rr, at.y + std::sin(a) * rr});
    }
    m.polygon(pts);
    c.glow(at, r * 1.8f, withAlpha(col, col.a * 0.5f));
    c.fill(m, col);
}

// An arc band from angle a0 to a1 (degrees), thickest in its middle.
void arcBand(Canvas& c, float radius, float thick, float a0, float a1, Color col) {
    Mask m = c.mask();
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
        float b0 = (a0 + (a1 - a0) * t0) * kPi / 180, b1 = (a0 + (a1 - a0) * t1) * kPi / 180;
        // The half pixel added keeps the band's tips from vanishing where the sine is 0. All
        // segments go into one mask that is filled once, so a translucent colour is not laid twice
        // where they overlap.
        float w0 = thick * std::sin(t0 * kPi) + 0.5f, w1 = thick * std::sin(t1 * kPi) + 0.5f;
        m.capsule({std::cos(b0) * radius, std::sin(b0) * radius}, {std::cos(b1) * radius, std::sin(b1) * radius}, w0,
                  w1);
    }
    c.fill(m, col);
}

}  // namespace

EffectMaker::EffectMaker(std::map<std::string, std::string> fields) : f_(std::move(fields)) {}

bool EffectMaker::valid() const {
    auto get = [&](const char* k) { return field(f_, k); };
    bool ok = true;
    auto check = [&](bool good, const char* what) {
        if (!good) {
            ENG_LOGE("animgen: armature %s: bad or missing %s", get("name").c_str(), what);
            ok = false;
        }
    };
    // The length and digit tests must come before stoi, which would otherwise throw on an empty or
    // wordy value or one too large for an int. A sign is refused too.
    auto isInt = [&](const std::string& v, int lo, int hi) {
        return !v.empty() && v.size() < 5 && v.find_first_not_of("0123456789") == std::string::npos &&
               std::stoi(v) >= lo && std::stoi(v) <= hi;
    };
    check(!get("name").empty() && get("name").find_first_of("/\\. ") == std::string::npos, "name");
    check(kKinds.count(get("effect")) > 0, "effect");
    check(isInt(get("size"), 16, 512), "size");
    check(isInt(get("frames"), 1, 64), "frames");
    check(get("loop") == "0" || get("loop") == "1", "loop");
    for (const char* c : {"color", "color2"}) {
        std::string v = get(c);
        check(v.size() == 6 && v.find_first_not_of("0123456789abcdef") == std::string::npos, c);
    }
    return ok;
}

Armature EffectMaker::build() const {
    const std::string name = f_.at("name"), kind = f_.at("effect");
    const int size = std::stoi(f_.at("size")), count = std::stoi(f_.at("frames"));
    const bool loop = f_.at("loop") == "1";
    const Color c1 = hexColor(f_.at("color")), c2 = hexColor(f_.at("color2"));
    const float R = size / 2.f;
    eng::Random random(seedOf(name));
    std::vector<Particle> parts = particles(random, 18);

    Armature arm(name, size, size);
    Movement mv;
    mv.name = "play";
    mv.loop = loop;
    mv.frameDuration = 0.05f;
    // With 10 frames a loop samples p from 0 to 0.9, because 1 would repeat the first frame, while
    // a one-shot effect reaches 1 on its last. A single frame gets p = 0, with max() keeping the
    // divisor from being zero.
    for (int i = 0; i < count; ++i) {
        // p runs 0..1 over a one-shot effect, and round the loop for a looping one.
        const float p = loop ? static_cast<float>(i) / count : static_cast<float>(i) / std::max(1, count - 1);
        const float wave = 0.5f + 0.5f * std::sin(2 * kPi * p);
        Canvas c(size, size, R, R);
        if (kind == "sparkle") {  // upward sparkle over a widening base ring
            float fade = p < 0.7f ? 1.f : 1 - (p - 0.7f) / 0.3f;
            c.glow({0, -R * 0.3f}, R * (0.5f + 0.5f * ease(p)), withAlpha(c1, 0.5f * fade));
            Mask ring = c.mask();
            float rr = R * 0.2f + R * 0.6f * ease(p);
            ring.ellipse({0, -R * 0.6f}, rr, rr * 0.35f);
            Mask hole = c.mask();
            hole.ellipse({0, -R * 0.6f}, rr - 5, rr * 0.35f - 4);
            ring.subtract(hole);
            c.fill(ring, withAlpha(c2, 0.8f * fade));
            for (const Particle& q : parts) {
                float t = std::fmod(p * 1.2f + q.phase * 0.5f, 1.f);
                // Sparks start on the base ring's level and climb by their speed: at speed 1 one
                // ends at 0.9 R, at 0.5 only at 0.15 R.
                Pt at{q.drift * R * 0.6f, -R * 0.6f + t * R * 1.5f * q.speed};
                star(c, at, 5 * q.size + 3, withAlpha(q.phase > 0.5f ? c1 : c2, fade * (1 - t * 0.6f)), p * 180);
            }
        } else if (kind == "rays") {  // rotating rays behind a pulsing ring
            c.glow({0, 0}, R, withAlpha(c1, 0.5f + 0.2f * wave));
            for (int k = 0; k < 12; ++k) {
                float a = (k * 30 + p * 90) * kPi / 180;
                Mask ray = c.mask();
                ray.capsule({std::cos(a) * R * 0.35f, std::sin(a) * R * 0.35f},
                            {std::cos(a) * R * 0.92f, std::sin(a) * R * 0.92f}, 2.5f, 0.5f);
                c.fill(ray, withAlpha(c2, 0.55f + 0.3f * (k % 2)));
            }
            Mask ring = c.mask();
            // Both radii move by the same amount, so the band stays 0.08 R wide while it pulses.
            ring.ring({0, 0}, R * (0.42f + 0.06f * wave), R * (0.5f + 0.06f * wave));
            c.fill(ring, withAlpha(c2, 0.9f));
        } else if (kind == "flamering") {  // tongues of flame licking round a ring
            c.glow({0, 0}, R * 0.95f, withAlpha(c1, 0.45f));
            for (int k = 0; k < 14; ++k) {
                float a = (k * (360.f / 14) + p * 360 / 4) * kPi / 180;
                float flick = 0.7f + 0.3f * std::sin(2 * kPi * (p * 2 + k * 0.37f));
                Pt base{std::cos(a) * R * 0.55f, std::sin(a) * R * 0.55f};
                // The tip is 0.25 radians ahead of the root, so the flames lean the way they turn.
                // The flicker of 0.4 to 1 moves it between about 0.70 R and 0.93 R.
                Pt tip{std::cos(a + 0.25f) * R * (0.55f + 0.38f * flick), std::sin(a + 0.25f) * R * (0.55f + 0.38f * flick)};
                Mask tongue = c.mask();
                tongue.capsule(base, tip, R * 0.12f, 1);
                c.gradient(tongue, c2, c1, R, -R);
            }
            Mask ring = c.mask();
            ring.ring({0, 0}, R * 0.48f, R * 0.6f);
            c.fill(ring, withAlpha(c2, 0.95f));
        } else if (kind == "lightring") {  // a ring of light with bright arcs turning round it
            c.glow({0, 0}, R, withAlpha(c1, 0.35f + 0.15f * wave));
            Mask ring = c.mask();
            ring.ring({0, 0}, R * 0.66f, R * 0.74f);
            c.fill(ring, withAlpha(c1, 0.85f));
            for (int k = 0; k < 3; ++k) {
                // Three arcs of 70 degrees with gaps of 50 make one full turn over p, so the loop
                // closes. The star sits 35 degrees in, where its arc is thickest.
                float a0 = p * 360 + k * 120;
                arcBand(c, R * 0.7f, R * 0.09f, a0, a0 + 70, withAlpha(c2, 0.95f));
                float a = (a0 + 35) * kPi / 180;
                star(c, {std::cos(a) * R * 0.7f, std::sin(a) * R * 0.7f}, R * 0.14f, white(0.95f), p * 360);
            }
        } else if (kind == "slash" || kind == "wind") {  // crescent cuts sweeping across
            int cuts = kind == "slash" ? 1 : 3;
            float fade = p < 0.6f ? 1.f : 1 - (p - 0.6f) / 0.4f;
            for (int k = 0; k < cuts; ++k) {
                // Each further cut starts later: the third waits until p is about 0.21 and is done
                // at about 0.93, while the first is done at about 0.71.
                float q = std::clamp(p * 1.4f - k * 0.15f, 0.f, 1.f);
                // The band's start swings from 150 to -50 degrees while its span grows from 40 to
                // 160.
                float a0 = 150 - 200 * ease(q), span = 40 + 120 * ease(q);
                float radius = R * (kind == "slash" ? 0.7f : 0.45f + 0.17f * k);
                arcBand(c, radius, R * (kind == "slash" ? 0.16f : 0.07f), a0, a0 + span, withAlpha(c1, fade * 0.9f));
                arcBand(c, radius, R * (kind == "slash" ? 0.07f : 0.03f), a0 + span * 0.1f, a0 + span * 0.9f,
                        withAlpha(c2, fade));
            }
            for (const Particle& q : parts) {
                float t = ease(p);
                Pt at{std::cos(q.angle) * R * 0.8f * t * q.speed, std::sin(q.angle) * R * 0.8f * t * q.speed};
                Mask bit = c.mask();
                if (kind == "slash")
                    bit.polygon({{at.x - 4 * q.size, at.y}, {at.x, at.y + 5 * q.size}, {at.x + 5 * q.size, at.y - 2}});
                else
                    bit.capsule(at, {at.x - 10 * q.size, at.y + 3}, 1.5f, 0.5f);
                c.fill(bit, withAlpha(kind == "slash" ? scaled(c1, 0.7f) : c2, fade * (1 - 0.5f * t)));
            }
        } else if (kind == "splash") {  // a ring of water and flying drops
            float fade = p < 0.6f ? 1.f : 1 - (p - 0.6f) / 0.4f;
            float rr = R * (0.15f + 0.7f * ease(p));
            Mask ring = c.mask();
            // The ring thins as it widens, from 0.08 R at the start to nothing at p = 1.
            ring.ring({0, 0}, rr - R * 0.08f * (1 - p), rr);
            c.fill(ring, withAlpha(c1, 0.85f * fade));
            c.glow({0, 0}, rr, withAlpha(c2, 0.35f * fade));
            for (const Particle& q : parts) {
                float t = ease(p) * q.speed;
                // The squared term pulls the drops down as if by gravity, by 20 pixels at the end
                // whatever the effect's size.
                Pt at{std::cos(q.angle) * R * 0.85f * t, std::sin(q.angle) * R * 0.85f * t - 20 * p * p};
                Mask drop = c.mask();
                drop.ellipse(at, 5 * q.size + 2, 6 * q.size + 2, q.angle * 180 / kPi);
                c.gradient(drop, white(fade), withAlpha(c1, fade), at.y + 8, at.y - 8);
            }
        } else if (kind == "burst") {  // fire balls swelling out and darkening to smoke
            float fade = p < 0.5f ? 1.f : 1 - (p - 0.5f) / 0.5f;
            c.glow({0, 0}, R * (0.4f + 0.6f * ease(p)), withAlpha(c2, 0.7f * fade));
            for (const Particle& q : parts) {
                float t = ease(p) * q.speed;
                Pt at{std::cos(q.angle) * R * 0.55f * t, std::sin(q.angle) * R * 0.55f * t + 10 * p};
                float r = R * 0.12f * q.size * (0.6f + p);
                Mask ball = c.mask();
                ball.ellipse(at, r, r);
                // White turns to the second colour by p = 0.33; from p = 0.4 the darkened first
                // colour takes over, up to a share of 0.9 at the end. The min and max keep both
                // shares within 0 to 1.
                Color col = mix(mix(white(), c2, std::min(1.f, p * 3)), scaled(c1, 0.6f), std::max(0.f, p * 1.5f - 0.6f));
                c.fill(ball, withAlpha(col, fade));
            }
        } else if (kind == "lightning") {  // a jagged bolt from above and a flash where it lands
            float strike = p < 0.3f ? p / 0.3f : 1.f;
            float fade = p < 0.5f ? 1.f : 1 - (p - 0.5f) / 0.5f;
            // The flash begins just before the bolt reaches its centre at p = 0.3.
            if (p > 0.25f) c.glow({0, -R * 0.4f}, R * (0.5f + 0.4f * (p - 0.25f)), withAlpha(c2, 0.7f * fade));
            for (int b = 0; b < 2; ++b) {
                Pt prev{b * 10.f - 5, R};
                Mask bolt = c.mask(), core = c.mask();
                for (int s = 1; s <= 8; ++s) {
                    float y = R - (R * 1.4f) * s / 8 * strike;
                    // Bends come from particle drifts, so they keep their sideways places from
                    // frame to frame while the bolt lengthens. The two bolts use entries 1 to 8
                    // and 9 to 16 of the 18, and so bend differently.
                    Pt next{(parts[(s + b * 8) % parts.size()].drift) * R * 0.25f, y};
                    bolt.capsule(prev, next, b ? 3.f : 6.f, b ? 3.f : 6.f);
                    core.capsule(prev, next, b ? 1.f : 2.5f, b ? 1.f : 2.5f);
                    prev = next;
                }
                c.fill(bolt, withAlpha(c1, fade));
                c.fill(core, white(fade));
            }
        } else if (kind == "cross" || kind == "sword" || kind == "shield") {  // a buff sign rising in a soft glow
            c.glow({0, 0}, R * 0.9f, withAlpha(c1, 0.35f + 0.2f * wave));
            float y = -R * 0.1f + R * 0.08f * std::sin(2 * kPi * p);
            Mask sign = c.mask(), edge = c.mask();
            // Called once for the filled sign and once with 3 for its edge, so that both follow
            // the same outline at the same height.
            auto shape = [&](Mask& m, float g) {
                if (kind == "cross") {
                    m.roundBox({0, y}, R * 0.13f, R * 0.4f, 3, 0, g);
                    m.roundBox({0, y}, R * 0.4f, R * 0.13f, 3, 0, g);
                } else if (kind == "sword") {
                    m.polygon({{-R * 0.07f, y - R * 0.2f}, {R * 0.07f, y - R * 0.2f}, {R * 0.07f, y + R * 0.35f},
                               {0, y + R * 0.5f}, {-R * 0.07f, y + R * 0.35f}},
                              g);
                    m.roundBox({0, y - R * 0.22f}, R * 0.22f, R * 0.05f, 2, 0, g);
                    m.capsule({0, y - R * 0.25f}, {0, y - R * 0.42f}, R * 0.05f, R * 0.05f, g);
                } else {
                    m.polygon({{-R * 0.38f, y + R * 0.36f}, {R * 0.38f, y + R * 0.36f}, {R * 0.34f, y - R * 0.05f},
                               {0, y - R * 0.45f}, {-R * 0.34f, y - R * 0.05f}},
                              g);
                }
            };
            shape(sign, 0);
            shape(edge, 3);
            c.paint(sign, edge, white(), c2, y + R * 0.5f, y - R * 0.5f, scaled(c1, 0.4f));
            for (int k = 0; k < 5; ++k) {
                // The five stars run a fifth of a loop apart, and each has almost faded out when
                // it wraps from the top back to the bottom.
                float t = std::fmod(p + k * 0.2f, 1.f);
                star(c, {(k - 2) * R * 0.3f, -R * 0.7f + t * R * 1.3f}, 4, withAlpha(white(), 1 - t), t * 180);
            }
        } else {  // pulse: a soft round glow breathing in and out
            c.glow({0, 0}, R * (0.7f + 0.25f * wave), withAlpha(c1, 0.55f + 0.25f * wave), 1.4f);
            Mask ring = c.mask();
            // The ring's alpha falls to 0 as it widens to 0.9 R, so its return to 0.5 R on the
            // next round is not seen as a jump inwards.
            float rr = R * (0.5f + 0.4f * p);
            ring.ring({0, 0}, rr - 3, rr);
            c.fill(ring, withAlpha(c2, 0.7f * (1 - p)));
        }
        mv.frames.push_back(std::move(c));
    }
    arm.addMovement(std::move(mv));
    return arm;
}

}  // namespace animgen
