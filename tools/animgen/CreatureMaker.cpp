/*
 * Turns a creature's text fields into a Skeleton with painted parts and four animation clips.
 * build() reads the fields into a Look, paints each part on its own Canvas with the joint at the
 * origin, and registers the pictures as regions and parts. The motion functions map a phase from 0
 * to 1 to joint values in a Motion, which posed() converts into one pose per part. build() does
 * not check the fields again, so valid() has to have returned true first.
 */
#include "CreatureMaker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "base/Log.h"
#include "Fields.h"

namespace animgen {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFps = 15;
constexpr float kLine = 4;  // outline width in native pixels

// The drawing functions compare against these same words. A new word without its own branch would
// pass valid() and then be drawn as the slim body, as a bare face with hair, or as an empty weapon
// picture.
const std::set<std::string> kBodies{"knight", "robe", "beast", "slim"};
const std::set<std::string> kHeads{"helmet", "hood", "horned", "beast", "hair", "crown"};
const std::set<std::string> kWeapons{"sword", "axe", "staff", "spear", "hammer", "dagger", "club", "wand", "none"};

struct Look {
    std::string body, head, weapon;
    Color main, second, skin, accent, ink;
    float size = 1;
    bool cape = false, tail = false;
    bool walker = false;  // "stand_" is a walk cycle
};

// Shapes collected for one painted layer: drawn once for the fill and once
// grown for the outline under it.
class Layer {
public:
    // Both masks take the grid of c, so the layer must be painted on a canvas of the same size and
    // origin.
    explicit Layer(const Canvas& c) : fill_(c.mask()), edge_(c.mask()) {}
    template <class F>
    Layer& add(F shape) {
        // The shape has to pass the growth on to its mask calls. Passing g * 0.5f instead halves
        // the outline to 2 pixels, as the belts do. Shapes added to one layer share a single
        // outline, because the whole edge is painted before the fill; separate layers keep an ink
        // line between them.
        shape(fill_, 0.f);
        shape(edge_, kLine);
        return *this;
    }
    void paint(Canvas& c, Color top, Color bottom, float yTop, float yBottom, Color ink) const {
        c.paint(fill_, edge_, top, bottom, yTop, yBottom, ink);
    }
    void paintFlat(Canvas& c, Color color) const { c.fill(fill_, color); }

private:
    Mask fill_, edge_;
};

// Shades from 1.25 times the base colour at yTop to 0.8 times at yBottom. The two heights normally
// match the shape's ends: the knight's torso is centred at 72 and reaches 66 each way, giving 138
// and 6.
void shaded(Canvas& c, const Layer& l, Color base, float yTop, float yBottom, Color ink) {
    l.paint(c, scaled(base, 1.25f), scaled(base, 0.8f), yTop, yBottom, ink);
}

Color metal() { return hexColor("d8dde6"); }
Color wood() { return hexColor("8a5a32"); }

// ---- Pictures. Each canvas has its origin at the part's joint, y up.

Canvas drawBody(const Look& k, float shade) {
    // The origin is the hip, with 150 pixels below it and 190 above. Shapes must stay inside that
    // room, outline included, or they are cut off.
    Canvas c(240, 340, 120, 150);
    Color main = scaled(k.main, shade), second = scaled(k.second, shade), accent = scaled(k.accent, shade);
    if (k.body == "knight") {
        Layer torso(c);
        torso.add([](Mask& m, float g) { m.roundBox({0, 72}, 50, 66, 24, 0, g); });
        shaded(c, torso, main, 138, 6, k.ink);
        // A plain Mask has no ink outline, which suits markings on a surface. It must be painted
        // after the layer it decorates, or that layer would cover it.
        Mask plate = c.mask();
        plate.ellipse({8, 92}, 34, 30);
        c.gradient(plate, scaled(accent, 1.2f), scaled(accent, 0.8f), 122, 62);
        Mask shine = c.mask();
        shine.ellipse({-4, 104}, 12, 8, -20);
        c.fill(shine, Color{1, 1, 1, 0.45f});
        Layer belt(c);
        belt.add([](Mask& m, float g) { m.roundBox({0, 16}, 52, 11, 4, 0, g * 0.5f); });
        shaded(c, belt, second, 27, 5, k.ink);
        Mask buckle = c.mask();
        buckle.roundBox({10, 16}, 10, 8, 2);
        c.fill(buckle, accent);
    } else if (k.body == "robe") {
        Layer robe(c);
        robe.add([](Mask& m, float g) {
            // The hem hangs to -112 while the boots reach -127, so at rest the robe hides the legs
            // down to the boots. That relies on build() placing the body in front of both legs.
            m.polygon({{-72, -112}, {72, -112}, {44, 128}, {-44, 128}}, g);
            m.roundBox({0, 118}, 44, 18, 16, 0, g);
        });
        shaded(c, robe, main, 136, -112, k.ink);
        Mask trim = c.mask();
        trim.polygon({{4, -112}, {26, -112}, {22, 124}, {10, 124}});
        c.fill(trim, accent);
        Mask hem = c.mask();
        hem.roundBox({0, -104}, 72, 7, 3);
        c.fill(hem, accent);
        Layer sash(c);
        sash.add([](Mask& m, float g) { m.roundBox({0, 30}, 58, 10, 4, -4, g * 0.5f); });
        shaded(c, sash, second, 40, 20, k.ink);
    } else if (k.body == "beast") {
        Layer belly(c);
        belly.add([](Mask& m, float g) { m.ellipse({0, 66}, 66, 76, 0, g); });
        shaded(c, belly, main, 142, -10, k.ink);
        Mask patch = c.mask();
        patch.ellipse({14, 56}, 40, 50);
        c.gradient(patch, scaled(k.skin, 1.1f), scaled(k.skin, 0.85f), 106, 6);
        for (int i = 0; i < 4; ++i) {
            Mask tuft = c.mask();
            // Tufts step down and inward along the back, from (-48, 118) to (-18, 52), each
            // pointing away from the side the creature faces.
            float x = -48 + i * 10.f, y = 118 - i * 22.f;
            tuft.polygon({{x, y}, {x - 22, y - 6}, {x - 2, y - 14}});
            c.fill(tuft, scaled(main, 0.7f));
        }
    } else {  // slim
        Layer torso(c);
        torso.add([](Mask& m, float g) { m.roundBox({0, 70}, 38, 64, 18, 0, g); });
        shaded(c, torso, second, 134, 6, k.ink);
        Mask vest = c.mask();
        // The two panels leave a gap 28 pixels wide at the bottom and 8 at the top, where the
        // torso in the second colour shows as a shirt.
        vest.polygon({{-38, 20}, {-10, 20}, {0, 126}, {-38, 126}});
        vest.polygon({{38, 20}, {18, 20}, {8, 126}, {38, 126}});
        c.gradient(vest, scaled(main, 1.2f), scaled(main, 0.8f), 126, 20);
        Layer belt(c);
        belt.add([](Mask& m, float g) { m.roundBox({0, 14}, 40, 9, 3, 0, g * 0.5f); });
        shaded(c, belt, scaled(k.accent, 0.8f * shade), 23, 5, k.ink);
    }
    return c;
}

void drawEyes(Canvas& c, const Look& k, bool angry, bool glowing) {
    // Both eyes sit right of the centre because creatures face towards positive x.
    for (float x : {14.f, 36.f}) {
        if (glowing) {
            c.glow({x, 60}, 16, withAlpha(k.accent, 0.9f));
            Mask e = c.mask();
            e.ellipse({x, 60}, 6, 5);
            c.fill(e, Color{1, 1, 0.9f, 1});
            // Glowing replaces the white, the pupil and the brow, so angry has an effect only when
            // glowing is false.
            continue;
        }
        Mask white = c.mask();
        white.ellipse({x, 60}, 8, 10);
        c.fill(white, Color{1, 1, 1, 1});
        Mask pupil = c.mask();
        pupil.ellipse({x + 3, 59}, 4, 6);
        c.fill(pupil, k.ink);
        if (angry) {
            Mask brow = c.mask();
            // The brow drops from 76 to 70 towards the front, which makes the frown.
            brow.capsule({x - 9, 76}, {x + 8, 70}, 3, 3);
            c.fill(brow, k.ink);
        }
    }
}

void drawMouth(Canvas& c, const Look& k, bool open) {
    Mask m = c.mask();
    if (open) {
        m.ellipse({30, 30}, 11, 9);
        // The ink is a quarter of the main colour, so 1.5 times that stays dark but stands apart
        // from the outline.
        c.fill(m, scaled(k.ink, 1.5f));
    } else {
        m.capsule({22, 32}, {36, 34}, 2, 2);
        c.fill(m, k.ink);
    }
}

Canvas drawHead(const Look& k, bool skill) {
    // The origin is the neck joint, with 200 pixels above it. The tallest shape, the beast's ears,
    // reaches 156 plus the outline, and the skill flash reaches 160.
    Canvas c(260, 260, 130, 60);
    auto face = [&](float r) {
        Layer f(c);
        f.add([r](Mask& m, float g) { m.ellipse({6, 54}, r, r * 0.96f, 0, g); });
        shaded(c, f, k.skin, 54 + r, 54 - r, k.ink);
    };
    if (k.head == "helmet") {
        Layer helm(c);
        helm.add([](Mask& m, float g) { m.ellipse({2, 60}, 56, 56, 0, g); });
        shaded(c, helm, k.main, 116, 4, k.ink);
        Mask opening = c.mask();
        opening.roundBox({20, 50}, 32, 22, 10);
        c.gradient(opening, scaled(k.skin, 1.05f), scaled(k.skin, 0.85f), 72, 28);
        // Painted after the helmet so the plume's root lies on top of it; the rim and the eyes
        // follow and cover both.
        Layer plume(c);
        plume.add([](Mask& m, float g) { m.capsule({-6, 112}, {-46, 140}, 10, 4, g); });
        shaded(c, plume, k.accent, 150, 100, k.ink);
        Mask rim = c.mask();
        rim.roundBox({2, 76}, 56, 5, 2);
        c.fill(rim, scaled(k.accent, 0.9f));
        drawEyes(c, k, skill, skill);
    } else if (k.head == "hood") {
        Layer hood(c);
        hood.add([](Mask& m, float g) {
            m.ellipse({0, 62}, 58, 58, 0, g);
            m.polygon({{-50, 80}, {-20, 150}, {10, 110}}, g);
        });
        shaded(c, hood, k.main, 150, 4, k.ink);
        Mask opening = c.mask();
        opening.ellipse({20, 54}, 36, 34);
        c.fill(opening, hexColor("1b1424"));
        // These eyes glow in both pictures, since the opening is a dark hole with no face painted
        // in it. The skill picture only adds a wider glow.
        drawEyes(c, k, false, true);
        if (skill) c.glow({25, 55}, 50, withAlpha(k.accent, 0.5f));
    } else if (k.head == "beast") {
        // The ears go first so that the head, whose top is at 110, covers their bases at 90 to
        // 104.
        Layer ears(c);
        ears.add([](Mask& m, float g) {
            m.polygon({{-40, 90}, {-30, 150}, {-8, 100}}, g);
            m.polygon({{-6, 104}, {14, 156}, {26, 100}}, g);
        });
        shaded(c, ears, k.main, 156, 90, k.ink);
        Layer headShape(c);
        headShape.add([](Mask& m, float g) {
            m.ellipse({0, 60}, 56, 50, 0, g);
            m.ellipse({44, 42}, 30, 22, -10, g);
        });
        shaded(c, headShape, k.main, 110, 14, k.ink);
        Mask snout = c.mask();
        snout.ellipse({46, 40}, 22, 15, -10);
        c.fill(snout, scaled(k.skin, 1.05f));
        Mask nose = c.mask();
        nose.ellipse({66, 46}, 8, 6);
        c.fill(nose, k.ink);
        drawEyes(c, k, true, skill);
        // The beast does not use drawMouth(): its snout stays closed in the normal picture, and
        // the jaw and fangs are added for the skill picture alone.
        if (skill) {
            Mask jaw = c.mask();
            jaw.ellipse({44, 26}, 18, 8);
            c.fill(jaw, hexColor("6a1020"));
            Mask fang = c.mask();
            fang.polygon({{36, 32}, {42, 32}, {39, 20}});
            fang.polygon({{50, 32}, {56, 32}, {53, 20}});
            c.fill(fang, Color{1, 1, 1, 1});
        }
    } else {
        face(50);
        if (k.head == "horned") {
            Layer horns(c);
            horns.add([](Mask& m, float g) {
                // Two curved horns sweeping back from the brow.
                m.polygon({{-36, 84}, {-16, 98}, {-40, 116}, {-76, 132}, {-58, 110}}, g);
                m.polygon({{10, 100}, {30, 94}, {34, 122}, {14, 150}, {20, 122}}, g);
            });
            shaded(c, horns, hexColor("efe4c8"), 150, 90, k.ink);
            // Painted after the horns to hide where the rear one meets the head.
            Mask hair = c.mask();
            hair.ellipse({-14, 92}, 40, 16, 10);
            c.fill(hair, k.second);
            drawEyes(c, k, true, skill);
            Mask tusk = c.mask();
            tusk.polygon({{24, 24}, {30, 24}, {26, 40}});
            tusk.polygon({{38, 24}, {44, 24}, {41, 40}});
            drawMouth(c, k, skill);
            // Filling waits until the mouth is drawn so the tusks stand in front of it; building
            // the mask earlier painted nothing.
            c.fill(tusk, Color{1, 1, 0.95f, 1});
        } else {
            Layer hair(c);
            hair.add([](Mask& m, float g) {
                // The last two points, at heights 86 and 84, form the fringe and leave the face
                // below them open.
                m.polygon({{-52, 50}, {-58, 96}, {-40, 92}, {-36, 124}, {-14, 108}, {0, 134}, {14, 110},
                           {34, 124}, {38, 100}, {56, 96}, {30, 86}, {-30, 84}},
                          g);
            });
            shaded(c, hair, k.second, 134, 50, k.ink);
            drawEyes(c, k, skill, false);
            drawMouth(c, k, skill);
            if (k.head == "crown") {
                // The crown comes after the hair and covers its upper spikes. Its gold is fixed;
                // the gem alone follows the accent colour.
                Layer crown(c);
                crown.add([](Mask& m, float g) {
                    m.polygon({{-30, 104}, {30, 104}, {36, 140}, {18, 122}, {0, 146}, {-18, 122}, {-36, 140}}, g);
                });
                shaded(c, crown, hexColor("ffd23c"), 146, 104, k.ink);
                Mask gem = c.mask();
                gem.ellipse({0, 114}, 6, 6);
                c.fill(gem, k.accent);
            }
        }
    }
    if (skill) {
        // A flash over the head while the skill fires.
        c.glow({10, 70}, 90, withAlpha(k.accent, 0.25f), 1.5f);
    }
    return c;
}

Canvas drawArm(const Look& k, float shade, bool front) {
    // The origin is the shoulder and the arm hangs straight down from it, so a rotation of 0 means
    // a hanging arm.
    Canvas c(120, 200, 60, 160);
    // Sleeves follow the torso: the slim body wears a shirt in the second colour, while the other
    // bodies use the main one.
    Color sleeve = scaled(k.body == "slim" ? k.second : k.main, shade);
    Color hand = scaled(k.skin, shade);
    bool gauntlet = k.body == "knight";
    Layer upper(c);
    upper.add([](Mask& m, float g) { m.capsule({0, 0}, {0, -56}, 18, 15, g); });
    shaded(c, upper, sleeve, 18, -70, k.ink);
    Layer fore(c);
    fore.add([](Mask& m, float g) { m.capsule({0, -56}, {0, -96}, 15, 13, g); });
    shaded(c, fore, gauntlet ? scaled(metal(), shade) : hand, -40, -110, k.ink);
    Layer fist(c);
    float r = k.weapon == "none" ? 21.f : 16.f;
    // build() uses the same point, (2, -106), as the hand that holds the weapon. Move both
    // together or the weapon leaves the fist.
    fist.add([r](Mask& m, float g) { m.ellipse({2, -106}, r, r, 0, g); });
    shaded(c, fist, hand, -106 + r, -106 - r, k.ink);
    if (k.weapon == "none") {  // claws
        for (int i = 0; i < 3; ++i) {
            Mask claw = c.mask();
            float x = -10 + i * 10.f;
            // The claws start at -120, inside the larger fist that ends at -127, and stick out to
            // -136. Starting them at the fist's edge would leave gaps beside the curve.
            claw.polygon({{x - 3, -120}, {x + 4, -120}, {x + 6, -136}});
            c.fill(claw, Color{1, 1, 0.95f, 1});
        }
    }
    if (gauntlet) {
        // Painted last so the pad covers the top of the arm.
        Layer pad(c);
        pad.add([](Mask& m, float g) { m.ellipse({0, -2}, 28, 22, 0, g); });
        shaded(c, pad, scaled(k.accent, shade), 20, -24, k.ink);
    }
    // The back arm's shoulder is hidden by the body; the front one gets a fold of cloth.
    if (front && !gauntlet) {
        Mask fold = c.mask();
        fold.capsule({-8, -30}, {8, -34}, 2, 2);
        c.fill(fold, scaled(sleeve, 0.7f));
    }
    return c;
}

Canvas drawLeg(const Look& k, float shade) {
    Canvas c(130, 200, 60, 160);
    Color pants = scaled(k.body == "knight" ? metal() : k.second, shade * (k.body == "knight" ? 0.85f : 1.f));
    // Fur replaces the trousers chosen above. For the back leg the factor is 0.72 * 0.9 = 0.648 of
    // the main colour.
    if (k.body == "beast") pants = scaled(k.main, shade * 0.9f);
    Layer thigh(c);
    thigh.add([](Mask& m, float g) { m.capsule({0, 0}, {0, -60}, 21, 17, g); });
    shaded(c, thigh, pants, 20, -80, k.ink);
    Layer shin(c);
    shin.add([](Mask& m, float g) { m.capsule({0, -60}, {2, -104}, 17, 15, g); });
    shaded(c, shin, pants, -44, -118, k.ink);
    Layer boot(c);
    // The sole is at -114 - 13 = -127, or -131 with the outline. hipY in build() is set to match,
    // so a change of leg length has to be made there as well.
    boot.add([](Mask& m, float g) { m.roundBox({10, -114}, 27, 13, 8, 0, g); });
    shaded(c, boot, scaled(k.body == "beast" ? k.skin : hexColor("5a3a24"), shade), -100, -128, k.ink);
    return c;
}

Canvas drawWeapon(const Look& k) {
    // The origin is the grip, and weapons point straight up at rotation 0, the opposite way to the
    // hanging arm. There are 230 pixels above the grip; the staff's glow reaches 160 + 18 + 46 =
    // 224.
    Canvas c(180, 360, 90, 130);
    Color ink = k.ink;
    auto handle = [&](float y0, float y1, float r) {
        Layer h(c);
        h.add([=](Mask& m, float g) { m.capsule({0, y0}, {0, y1}, r, r, g); });
        shaded(c, h, wood(), y1, y0, ink);
    };
    if (k.weapon == "sword" || k.weapon == "dagger") {
        // Both blades share one outline: the taper begins 20 below the tip, at 150 for the sword
        // and 56 for the dagger. The guard is painted afterwards and covers the joint between
        // handle and blade.
        float len = k.weapon == "sword" ? 170.f : 76.f;
        handle(-26, 6, 6);
        Layer blade(c);
        blade.add([len](Mask& m, float g) { m.polygon({{-9, 10}, {9, 10}, {7, len - 20}, {0, len}, {-7, len - 20}}, g); });
        blade.paint(c, hexColor("ffffff"), metal(), len, 10, ink);
        Mask edge = c.mask();
        edge.polygon({{1, 14}, {4, 14}, {3, len - 24}, {1, len - 10}});
        c.fill(edge, Color{0.7f, 0.75f, 0.85f, 1});
        Layer guard(c);
        guard.add([](Mask& m, float g) { m.roundBox({0, 8}, 26, 6, 3, 0, g); });
        shaded(c, guard, k.accent, 14, 2, ink);
        Layer pommel(c);
        pommel.add([](Mask& m, float g) { m.ellipse({0, -30}, 8, 8, 0, g); });
        shaded(c, pommel, k.accent, -22, -38, ink);
    } else if (k.weapon == "axe") {
        handle(-40, 150, 7);
        Layer head(c);
        head.add([](Mask& m, float g) { m.polygon({{4, 150}, {56, 178}, {64, 130}, {56, 86}, {4, 112}}, g); });
        head.paint(c, hexColor("ffffff"), metal(), 178, 86, ink);
        Mask rune = c.mask();
        rune.ellipse({30, 132}, 8, 8);
        c.fill(rune, k.accent);
    } else if (k.weapon == "staff" || k.weapon == "wand") {
        float top = k.weapon == "staff" ? 160.f : 80.f;
        handle(k.weapon == "staff" ? -100.f : -16.f, top, k.weapon == "staff" ? 6.f : 4.f);
        c.glow({0, top + 18}, 46, withAlpha(k.accent, 0.7f));
        Layer orb(c);
        // The orb's centre is one radius above the handle, so it rests on the handle's end. The
        // claw is painted next, which puts its prongs in front of the orb.
        orb.add([top](Mask& m, float g) { m.ellipse({0, top + 18}, 18, 18, 0, g); });
        orb.paint(c, Color{1, 1, 1, 1}, k.accent, top + 36, top, ink);
        Layer claw(c);
        claw.add([top](Mask& m, float g) {
            m.polygon({{-6, top - 4}, {6, top - 4}, {22, top + 18}, {14, top + 20}, {0, top + 6}, {-14, top + 20},
                       {-22, top + 18}},
                      g * 0.5f);
        });
        shaded(c, claw, hexColor("c9a040"), top + 20, top - 4, ink);
    } else if (k.weapon == "spear") {
        handle(-100, 176, 5);
        // The tip starts at 176, where the handle's centre line ends; the tassel painted after it
        // hides the joint.
        Layer tip(c);
        tip.add([](Mask& m, float g) { m.polygon({{0, 176}, {12, 196}, {0, 214}, {-12, 196}}, g); });
        tip.paint(c, hexColor("ffffff"), metal(), 214, 176, ink);
        Mask tassel = c.mask();
        tassel.polygon({{-4, 174}, {4, 174}, {14, 146}, {-10, 150}});
        c.fill(tassel, k.accent);
    } else if (k.weapon == "hammer") {
        handle(-30, 126, 7);
        Layer head(c);
        head.add([](Mask& m, float g) { m.roundBox({0, 138}, 40, 26, 6, 0, g); });
        shaded(c, head, hexColor("9aa0aa"), 164, 112, ink);
        Mask band = c.mask();
        band.roundBox({0, 138}, 41, 6, 2);
        c.fill(band, k.accent);
    } else if (k.weapon == "club") {
        Layer club(c);
        club.add([](Mask& m, float g) { m.capsule({0, -24}, {4, 136}, 8, 26, g); });
        shaded(c, club, wood(), 162, -24, ink);
        for (int i = 0; i < 4; ++i) {
            Mask spike = c.mask();
            // Spikes climb at heights 84, 100, 116 and 132 on alternating sides, starting on the
            // left. They are painted over the club, from 16 pixels off its axis to 36.
            float y = 84 + i * 16.f, side = (i % 2) ? 1.f : -1.f;
            spike.polygon({{side * 16, y}, {side * 16, y + 10}, {side * 36, y + 8}});
            c.fill(spike, hexColor("e8e0d0"));
        }
    }
    return c;
}

Canvas drawCape(const Look& k) {
    Canvas c(220, 280, 140, 250);  // hangs from the neck, so the joint is near the top
    Layer cape(c);
    cape.add([](Mask& m, float g) { m.polygon({{-24, 6}, {18, 6}, {4, -196}, {-60, -206}, {-96, -180}}, g); });
    shaded(c, cape, scaled(k.accent, 0.75f), 4, -200, k.ink);
    Mask inner = c.mask();
    inner.polygon({{4, 2}, {16, 2}, {2, -192}, {-14, -196}});
    c.fill(inner, scaled(k.second, 0.8f));
    return c;
}

Canvas drawTail(const Look& k) {
    Canvas c(240, 180, 210, 60);
    Layer tail(c);
    tail.add([](Mask& m, float g) {
        // Neighbouring capsules share an end point and its radius, 16 and then 11, so the tail
        // tapers without steps. One layer for all three keeps ink lines out of the joints.
        m.capsule({0, 0}, {-60, 10}, 20, 16, g);
        m.capsule({-60, 10}, {-120, 40}, 16, 11, g);
        m.capsule({-120, 40}, {-160, 80}, 11, 6, g);
    });
    shaded(c, tail, k.main, 90, -20, k.ink);
    Mask tip = c.mask();
    tip.ellipse({-160, 82}, 12, 12);
    c.fill(tip, k.accent);
    return c;
}

Canvas drawShadow() {
    Canvas c(200, 200, 100, 100);
    c.glow({0, 0}, 90, Color{0, 0, 0, 0.45f}, 1.2f);
    Canvas squash(200, 70, 100, 35);
    // glow() paints only circles, so a round glow is squashed on a second canvas: its radius of 90
    // becomes 13.5 in height, well within the 35 pixels on each side of the origin.
    squash.drawTransformed(c, {0, 0}, 0, 1, 0.15f, 1);  // a flat ellipse on the ground
    return squash;
}

Canvas drawAura(const Look& k) {
    Canvas c(320, 320, 160, 160);
    c.glow({0, 0}, 150, withAlpha(k.accent, 0.55f), 1.6f);
    Mask ring = c.mask();
    ring.ring({0, 0}, 120, 130);
    c.fill(ring, withAlpha(mix(k.accent, Color{1, 1, 1, 1}, 0.5f), 0.7f));
    for (int i = 0; i < 8; ++i) {
        // Eight spokes, 45 degrees apart, run from 80 to 112 and stop short of the ring at 120.
        float a = i * kPi / 4;
        Mask spark = c.mask();
        spark.capsule({std::cos(a) * 80, std::sin(a) * 80}, {std::cos(a) * 112, std::sin(a) * 112}, 5, 1);
        c.fill(spark, Color{1, 1, 0.9f, 0.9f});
    }
    return c;
}

// ---- Motion.

struct Motion {
    // Angles are in degrees and lengths in native pixels, before the creature's size is applied. A
    // positive angle swings a hanging limb forward but tips the body backward, so a forward lean
    // is negative. The weapon's angle is relative to the front arm.
    float rootX = 0, bob = 0, lean = 0, bodySy = 1, head = 0, armF = 18, armB = -10, weapon = -60;
    float legF = 0, legB = 0, cape = 0, tail = 0, aura = 0, auraScale = 0.6f, shadow = 1;
    bool skillFace = false;
};

// Expects t from 0 to 1. The slope is zero at both ends, so consecutive phases join without a
// jerk; 0.25 gives about 0.16 and 0.5 gives 0.5.
float ease(float t) { return t * t * (3 - 2 * t); }
// 0 at the ends of [a, b], 1 in the middle: a smooth bump.
float bump(float p, float a, float b) {
    // Returning an exact 0 at the ends lets the one-shot clips meet the rest pose without the
    // rounding residue of sin(pi).
    if (p <= a || p >= b) return 0;
    return std::sin((p - a) / (b - a) * kPi);
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }

Motion idle(float p) {
    Motion m;
    // One full sine over the phase, so the end meets the start and the clip can loop.
    float s = std::sin(2 * kPi * p);
    m.bob = 3 * s;
    m.bodySy = 1 + 0.015f * s;
    m.armF = 18 + 4 * s;
    m.armB = -10 - 4 * s;
    // The phase shift keeps the head, and likewise the cape, from moving in step with the body. It
    // also means they are not at angle 0 in the rest pose.
    m.head = 2 * std::sin(2 * kPi * p + 0.8f);
    m.weapon = -60 + 3 * s;
    m.cape = 3 * std::sin(2 * kPi * p + 1.2f);
    m.tail = 8 * std::sin(2 * kPi * p);
    return m;
}

Motion walk(float p, float stride) {
    // Starting from a fixed idle pose keeps the joints not set below, such as the weapon and the
    // head, still during the walk.
    Motion m = idle(0);
    float s = std::sin(2 * kPi * p);
    m.legF = stride * s;
    m.legB = -stride * s;
    // Each arm swings against the leg on its own side, at 0.8 of the stride.
    m.armF = 20 - 0.8f * stride * s;
    m.armB = -6 + 0.8f * stride * s;
    // Two rises per cycle: the body is highest, at 3, when the legs pass each other and lowest, at
    // -2, when they are furthest apart.
    m.bob = 5 * std::fabs(std::cos(2 * kPi * p)) - 2;
    m.lean = -6;
    m.cape = -10 - 6 * std::sin(4 * kPi * p);  // blown back
    m.tail = 12 * std::sin(2 * kPi * p);
    m.shadow = 1 - 0.05f * m.bob;
    return m;
}

// The one-shot clips start and end in the rest pose (the start of "stand_").
Motion attack(float p, const Motion& rest) {
    Motion m = rest;
    // Wind up (0-0.35), strike (0.35-0.55), return (0.55-1).
    float up = p < 0.35f ? ease(p / 0.35f) : 1.f;
    float strike = p < 0.35f ? 0.f : p < 0.55f ? ease((p - 0.35f) / 0.2f) : 1.f;
    float back = p < 0.55f ? 0.f : ease((p - 0.55f) / 0.45f);
    // Each progress value stays at 1 once its phase is over, so every lerp starts where the one
    // before it ended. From a rest angle of 18 the arm is at 200 when p = 0.35, 135 at 0.45, 70 at
    // 0.55 and back at 18 at the end.
    float armUp = lerp(rest.armF, 200, up);
    float armHit = lerp(armUp, 70, strike);
    m.armF = lerp(armHit, rest.armF, back);
    // At the end of the strike, arm 70, weapon -150 and lean -14 add up to -94 degrees, so the
    // weapon points almost level ahead.
    m.weapon = lerp(lerp(lerp(rest.weapon, -60, up), -150, strike), rest.weapon, back);
    m.lean = lerp(lerp(lerp(rest.lean, 8, up), -14, strike), rest.lean, back);
    m.rootX = lerp(lerp(rest.rootX, 30, strike), rest.rootX, back);
    m.armB = lerp(lerp(rest.armB, -40, up), rest.armB, back);
    // Bumps are added to the rest value and vanish before or at p = 1, so these joints need no
    // return phase of their own.
    m.legF = rest.legF + 18 * bump(p, 0.3f, 0.9f);
    m.legB = rest.legB - 14 * bump(p, 0.3f, 0.9f);
    m.cape = rest.cape - 14 * bump(p, 0.3f, 1.f);
    m.head = rest.head - 6 * bump(p, 0.3f, 0.8f);
    return m;
}

Motion skill(float p, const Motion& rest) {
    Motion m = rest;
    // Crouch (0-0.25), leap with the weapon raised (0.25-0.6), slam (0.6-0.75), return (0.75-1).
    float crouch = bump(p, 0, 0.35f);
    float leap = bump(p, 0.2f, 0.72f);
    float raise = p < 0.25f ? ease(p / 0.25f) : 1.f;
    float slam = p < 0.6f ? 0.f : p < 0.75f ? ease((p - 0.6f) / 0.15f) : 1.f;
    float back = p < 0.75f ? 0.f : ease((p - 0.75f) / 0.25f);
    m.bob = rest.bob - 14 * crouch + 46 * leap;
    m.bodySy = rest.bodySy - 0.06f * crouch;
    m.armF = lerp(lerp(lerp(rest.armF, 150, raise), 60, slam), rest.armF, back);
    // The weapon keeps -150 to the arm through the slam, so the arm alone swings it: from 150 -
    // 150 = 0, upright overhead, to 60 - 150 = -90, level ahead, before the lean is added.
    m.weapon = lerp(lerp(lerp(rest.weapon, -150, raise), -150, slam), rest.weapon, back);
    // The back arm comes down with the slam rather than in the return phase, and is at rest from p
    // = 0.75.
    m.armB = lerp(lerp(rest.armB, 120, raise), rest.armB, std::max(slam, back));
    m.lean = lerp(lerp(lerp(rest.lean, 6, raise), -16, slam), rest.lean, back);
    m.rootX = rest.rootX + 20 * bump(p, 0.5f, 1.f);
    m.legF = rest.legF + 20 * leap;
    m.legB = rest.legB - 24 * leap;
    m.head = rest.head + 6 * leap;
    m.cape = rest.cape - 18 * leap;
    m.tail = rest.tail + 20 * leap;
    // Multiplying by 1.6 and cutting at 1 holds the aura at full strength through the middle
    // instead of for a single moment.
    m.aura = std::min(1.f, 1.6f * bump(p, 0.1f, 0.95f));
    // The aura grows while it shows and is back at rest size once it has faded.
    m.auraScale = m.aura > 0 ? rest.auraScale + 0.6f * ease(std::min(1.f, p / 0.7f)) : rest.auraScale;
    // The shadow shrinks with height above the rest pose, to about 0.82 at the top of an idle
    // creature's leap. The max keeps the crouch from enlarging it.
    m.shadow = rest.shadow - 0.004f * std::max(0.f, m.bob - rest.bob);
    // The face is swapped, not blended, so it must be off at both ends to match the rest pose.
    m.skillFace = p > 0.15f && p < 0.85f;
    return m;
}

Motion hop(float p, const Motion& rest) {  // the small walker's skill: a happy jump
    Motion m = rest;
    float j = bump(p, 0.1f, 0.8f);
    // The two small dips are the crouch before take-off and the give on landing.
    m.bob = rest.bob + 60 * j - 8 * bump(p, 0, 0.15f) - 8 * bump(p, 0.8f, 1.f);
    m.armF = rest.armF + 120 * j;
    m.armB = rest.armB + 100 * j;
    m.legF = rest.legF + 24 * j;
    m.legB = rest.legB - 24 * j;
    m.tail = rest.tail + 30 * j;
    m.aura = 0.8f * j;
    m.auraScale = rest.auraScale + 0.3f * j;
    m.skillFace = j > 0.2f;
    m.shadow = rest.shadow - 0.006f * std::max(0.f, m.bob - rest.bob);
    return m;
}

Pt rot(Pt p, float deg) {
    float r = deg * kPi / 180, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

CreatureMaker::CreatureMaker(std::map<std::string, std::string> fields) : f_(std::move(fields)) {}

bool CreatureMaker::valid() const {
    auto get = [&](const char* k) { return field(f_, k); };
    bool ok = true;
    // Logs and carries on after a failure, so one run reports every bad field.
    auto check = [&](bool good, const char* what) {
        if (!good) {
            ENG_LOGE("animgen: creature %s: bad or missing %s", get("name").c_str(), what);
            ok = false;
        }
    };
    // The name becomes the prefix of every region's picture name, which is why separators, dots
    // and spaces are refused.
    check(!get("name").empty() && get("name").find_first_of("/\\. ") == std::string::npos, "name");
    check(kBodies.count(get("body")) > 0, "body");
    check(kHeads.count(get("head")) > 0, "head");
    check(kWeapons.count(get("weapon")) > 0, "weapon");
    for (const char* c : {"main", "second", "skin", "accent"}) {
        std::string v = get(c);
        // Stricter than hexColor(), which accepts capitals and eight digits and would silently
        // turn a bad value black.
        check(v.size() == 6 && v.find_first_not_of("0123456789abcdef") == std::string::npos, c);
    }
    std::string size = get("size");
    // Empty means the default size of 1. The character test comes before stof and also rules out
    // signs and exponents.
    check(size.empty() || (size.find_first_not_of("0123456789.") == std::string::npos && std::stof(size) >= 0.15f &&
                           std::stof(size) <= 3.f),
          "size");
    std::string ground = get("ground");
    // The limit of three digits is tested before stoi, so a long number cannot overflow it.
    check(ground.empty() || (ground.find_first_not_of("0123456789") == std::string::npos && ground.size() <= 3 &&
                             std::stoi(ground) <= 300),
          "ground");
    return ok;
}

Skeleton CreatureMaker::build() const {
    auto get = [&](const char* k) { return field(f_, k); };
    Look k;
    k.body = get("body");
    k.head = get("head");
    k.weapon = get("weapon");
    k.main = hexColor(get("main"));
    k.second = hexColor(get("second"));
    k.skin = hexColor(get("skin"));
    k.accent = hexColor(get("accent"));
    // A quarter of the main colour, so outlines are tinted to suit each creature instead of being
    // plain black.
    k.ink = scaled(mix(k.main, hexColor("000000"), 0.75f), 1.f);
    k.size = get("size").empty() ? 1.f : std::stof(get("size"));
    const float ground = get("ground").empty() ? 0.f : std::stof(get("ground"));
    // Optional switches: any value other than the expected one means off, without an error.
    k.cape = get("cape") == "1";
    k.tail = get("tail") == "1";
    k.walker = get("stand") == "walk";

    const std::string n = get("name");
    Skeleton sk(n);
    auto region = [&](const std::string& part) { return n + "_" + part + ".png"; };
    sk.addRegion(region("shadow"), drawShadow());
    sk.addRegion(region("aura"), drawAura(k));
    sk.addRegion(region("body"), drawBody(k, 1.f));
    sk.addRegion(region("head"), drawHead(k, false));
    // A region without a part of its own: posed() shows it by switching the head part's region.
    sk.addRegion(region("head_skill"), drawHead(k, true));
    sk.addRegion(region("arm_front"), drawArm(k, 1.f, true));
    // Back limbs are painted at 0.72 brightness, which sets them behind the front ones.
    sk.addRegion(region("arm_back"), drawArm(k, 0.72f, false));
    sk.addRegion(region("leg_front"), drawLeg(k, 1.f));
    sk.addRegion(region("leg_back"), drawLeg(k, 0.72f));
    // The optional pictures are added under the same conditions as their parts below. Keep the two
    // in step, or a part would name a region that was not added.
    if (k.weapon != "none") sk.addRegion(region("weapon"), drawWeapon(k));
    if (k.cape) sk.addRegion(region("cape"), drawCape(k));
    if (k.tail) sk.addRegion(region("tail"), drawTail(k));

    // Parts, back to front.
    std::vector<std::string> order{"shadow", "aura"};
    if (k.cape) order.push_back("cape");
    if (k.tail) order.push_back("tail");
    for (const char* p : {"arm_back", "leg_back", "leg_front", "body", "head"}) order.push_back(p);
    // The weapon lies behind the front arm, so the fist covers the grip.
    if (k.weapon != "none") order.push_back("weapon");
    order.push_back("arm_front");
    for (const std::string& p : order) sk.addPart(p, region(p));

    const float s = k.size * 0.94f;  // size 1 stands about 390 px tall
    const float hipY = 130;  // the boots' outline ends on the ground line
    auto posed = [&](const Motion& m) {
        std::vector<PartPose> out;
        Pt hip{m.rootX, hipY + m.bob};
        float bodyRot = m.lean;
        // Maps a point on the body picture to the creature's own space, turning it with the lean.
        // Neck, shoulders, cape and tail go through it and so stay attached when the body tilts.
        auto onBody = [&](Pt local) {
            Pt r = rot(local, bodyRot);
            return Pt{hip.x + r.x, hip.y + r.y};
        };
        Pt neck = onBody({4, 128});
        Pt shoulderF = onBody({10, 116});
        Pt shoulderB = onBody({-16, 116});
        float armFRot = bodyRot + m.armF;
        // Follows the arm to the fist. In the idle rest pose (2, -106) turned by 18 degrees is
        // about (34.7, -100.2); added to the shoulder at (10, 246) this puts the hand near (44.7,
        // 145.8), before scaling.
        Pt hand = rot({2, -106}, armFRot);
        hand = {shoulderF.x + hand.x, shoulderF.y + hand.y};
        // Poses carry no part name here, so they must come out one per part and in the same order
        // as the addPart() calls.
        for (const std::string& p : order) {
            PartPose q;
            if (p == "shadow") {
                q.x = m.rootX;
                // Stays on the ground while the body bobs; height shows only through its scale.
                q.y = 0;
                q.scaleX = q.scaleY = m.shadow;
            } else if (p == "aura") {
                q.x = hip.x;
                q.y = hip.y + 70;
                q.scaleX = q.scaleY = m.auraScale;
                q.alpha = m.aura;
                q.rotation = 0;
            } else if (p == "cape") {
                Pt at = onBody({-8, 122});
                q.x = at.x;
                q.y = at.y;
                q.rotation = bodyRot + m.cape;
            } else if (p == "tail") {
                Pt at = onBody({-40, 18});
                q.x = at.x;
                q.y = at.y;
                q.rotation = bodyRot + m.tail;
            } else if (p == "body") {
                q.x = hip.x;
                q.y = hip.y;
                q.rotation = bodyRot;
                q.scaleY = m.bodySy;
            } else if (p == "head") {
                q.x = neck.x;
                q.y = neck.y;
                q.rotation = bodyRot + m.head;
                q.region = m.skillFace ? region("head_skill") : region("head");
            } else if (p == "arm_front") {
                q.x = shoulderF.x;
                q.y = shoulderF.y;
                q.rotation = armFRot;
            } else if (p == "arm_back") {
                q.x = shoulderB.x;
                q.y = shoulderB.y;
                q.rotation = bodyRot + m.armB;
            } else if (p == "weapon") {
                q.x = hand.x;
                q.y = hand.y;
                // The weapon turns with the hand, at its own angle to the arm.
                q.rotation = armFRot + m.weapon;
            } else if (p == "leg_front" || p == "leg_back") {
                bool front = p == "leg_front";
                // The legs hang 12 pixels either side of the hip and ignore the lean, so tilting
                // the body does not swing the feet.
                q.x = hip.x + (front ? 12.f : -12.f);
                q.y = hip.y;
                q.rotation = front ? m.legF : m.legB;
            }
            q.x *= s;
            // The ground offset is taken off after scaling, so it counts in output pixels whatever
            // the creature's size. With size 2 and ground 40, a hip at 130 ends up at 130 * 1.88 -
            // 40 = 204.4.
            q.y = q.y * s - ground;
            q.scaleX *= s;
            q.scaleY *= s;
            out.push_back(q);
        }
        return out;
    };
    // The rest pose: the setup pose and the start and end of every clip.
    const Motion rest = k.walker ? walk(0, 26) : idle(0);
    sk.setSetup(posed(rest));

    auto clip = [&](const char* name, float duration, const std::function<Motion(float)>& motion) {
        Clip c;
        c.name = name;
        c.duration = duration;
        // A duration of 1.2 seconds gives 18 steps and 19 keys, since both ends get one. The
        // duration must round to at least one step, because the key times divide by it.
        int steps = static_cast<int>(std::lround(duration * kFps));
        for (int i = 0; i <= steps; ++i) {
            float t = duration * static_cast<float>(i) / static_cast<float>(steps);
            // Motions see only the phase, so a clip's duration can change without touching its
            // curves.
            c.keys.push_back({t, posed(motion(static_cast<float>(i) / static_cast<float>(steps)))});
        }
        sk.addClip(std::move(c));
    };
    if (k.walker) {
        clip("stand_", 0.8f, [](float p) { return walk(p, 26); });
        // Capturing rest by reference is enough because clip() runs the motion before it returns.
        clip("skill_", 0.9f, [&](float p) { return hop(p, rest); });
    } else {
        clip("stand_", 1.2f, idle);
        clip("skill_", 1.0f, [&](float p) { return skill(p, rest); });
    }
    // Only the stride differs from the walker's stand clip. It drops out at phase 0, where the
    // sine is 0, so a walker's run also begins in its rest pose.
    clip("run_", 0.6f, [](float p) { return walk(p, 30); });
    clip("attack_", 0.8f, [&](float p) { return attack(p, rest); });
    return sk;
}

}  // namespace animgen
