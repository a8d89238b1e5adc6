#include "PortraitMaker.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace animgen {

namespace {

constexpr int kSide = 56, kRingSide = 52;
constexpr int kSuper = 4;  // drawn this many times larger, then averaged down
// Head and shoulders: this many units of the figure (at size 1) from top to
// bottom of the portrait, the face's middle this far up from its bottom.
constexpr float kSpan = 150, kFaceHeight = 0.55f;
// The face's middle from the head's joint on the neck, in figure units.
constexpr float kFaceX = 6, kFaceY = 54;

bool hex6(const std::string& s) {
    return s.size() == 6 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The ground's colours from "rrggbb-rrggbb": a lighter middle, the element, its dark rim.
bool groundColours(const std::string& back, Color& light, Color& mid, Color& dark) {
    const size_t dash = back.find('-');
    if (dash == std::string::npos || !hex6(back.substr(0, dash)) || !hex6(back.substr(dash + 1))) return false;
    mid = hexColor(back.substr(0, dash));
    dark = hexColor(back.substr(dash + 1));
    light = scaled(mid, 1.35f);
    return true;
}

float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

bool PortraitMaker::valid(const std::string& number, const std::string& back, const std::string& name) {
    Color l, m, d;
    const bool good = !number.empty() && number.size() <= 3 &&
                      number.find_first_not_of("0123456789") == std::string::npos && std::stoi(number) >= 1 &&
                      groundColours(back, l, m, d);
    if (!good) ENG_LOGE("animgen: creature %s: bad portrait or back", name.c_str());
    return good;
}

Canvas PortraitMaker::portrait(const Skeleton& figure, float size, Color light, Color mid, Color dark, int side) {
    const int big = side * kSuper;
    const PartPose* head = figure.setupOf("head");
    const float hx = head ? head->x + kFaceX * size : 0;
    const float hy = head ? head->y + kFaceY * size : 300 * size;
    const float k = static_cast<float>(big) / (kSpan * size);
    Canvas drawn(big, big, big * 0.5f - hx * k, big * kFaceHeight - hy * k);
    figure.render(drawn, figure.setup(), k);

    Canvas out(side, side, 0, 0);
    const float cx = side * 0.5f, cy = side * 0.38f, radius = side * 0.8f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The ground: lighter in the middle, the element's dark at the rim.
            const float t = std::min(1.f, std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius);
            const Color ground = t < 0.5f ? mix(light, mid, t * 2) : mix(mid, dark, (t - 0.5f) * 2);
            // The figure over it, averaged from its larger drawing.
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSuper; ++j)
                for (int i = 0; i < kSuper; ++i) {
                    const Color& p = drawn.px(x * kSuper + i, y * kSuper + j);
                    r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
                }
            const float n = kSuper * kSuper;
            r /= n, g /= n, b /= n, a /= n;
            out.px(x, y) = {r + ground.r * (1 - a), g + ground.g * (1 - a), b + ground.b * (1 - a), 1};
        }
    }
    return out;
}

void PortraitMaker::add(int number, const Skeleton& figure, float size, const std::string& back) {
    Color light, mid, dark;
    if (!groundColours(back, light, mid, dark)) return;
    const std::string n = std::to_string(number);

    Canvas plain = portrait(figure, size, light, mid, dark, kSide);
    // A thin dark edge, as the frames round it expect.
    for (int i = 0; i < kSide; ++i)
        for (Color* p : {&plain.px(i, 0), &plain.px(i, kSide - 1), &plain.px(0, i), &plain.px(kSide - 1, i)})
            *p = mix(*p, Color{0, 0, 0, 1}, 0.5f);
    sheet_.add("heroicon" + n + ".png", plain);

    // The greyed copy of a hero not placed.
    Canvas grey = plain;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Color& p = grey.px(x, y);
            const float v = luminance(p) * 0.8f;
            p = {v, v, v, p.a};
        }
    sheet_.add("heroicon" + n + "_dis.png", grey);

    // The round one, clear outside its circle.
    Canvas ring = portrait(figure, size, light, mid, dark, kRingSide);
    const float c = kRingSide * 0.5f, r = kRingSide * 0.5f - 0.5f;
    for (int y = 0; y < kRingSide; ++y)
        for (int x = 0; x < kRingSide; ++x) {
            const float cover = std::clamp(r - std::hypot(x + 0.5f - c, y + 0.5f - c) + 0.5f, 0.f, 1.f);
            ring.px(x, y).a *= cover;
        }
    sheet_.add("heroiconvong" + n + ".png", ring);
    ++count_;
}

bool PortraitMaker::write(const std::string& dir, const std::string& name) const {
    return sheet_.write(dir, name + ".png", name + ".plist");
}

}  // namespace animgen
