/*
 * Turns paint tokens into colour sources and works out their colour at a point. A token starting
 * with '#' becomes a solid paint; a gradient token is cut into geometry numbers followed by
 * colours. To evaluate a gradient, the point is reduced to a position t from 0 to 1, which selects
 * two neighbouring stops to mix. Evaluation needs at least one stop, which both ways of building a
 * paint here provide.
 */
#include "Paint.h"

#include <cmath>
#include <cstdlib>

namespace artgen {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The last piece is pushed even when empty, so a trailing comma yields an empty argument that
// later fails to parse. Spaces are dropped wherever they stand.
std::vector<std::string> splitArgs(const std::string& inner) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : inner) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool parseNumber(const std::string& s, float* out) {
    // For an empty string strtod stops at the start, which is also the end, so the full-length
    // check below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = static_cast<float>(v);
    return true;
}

Rgba mix(const Rgba& a, const Rgba& b, float t) {
    // Interpolate premultiplied so a fade to transparent keeps its hue.
    float pa = a.a * (1 - t), pb = b.a * t;
    float alpha = pa + pb;
    Rgba out;
    out.a = alpha;
    // Half way from opaque red to fully transparent black, pa is 0.5 and pb is 0, so the result is
    // pure red at alpha 0.5. With both sides transparent the colour stays zero and nothing is
    // divided by zero.
    if (alpha > 0) {
        out.r = (a.r * pa + b.r * pb) / alpha;
        out.g = (a.g * pa + b.g * pb) / alpha;
        out.b = (a.b * pa + b.b * pb) / alpha;
    }
    return out;
}

}  // namespace

Paint Paint::solid(Rgba c) {
    Paint p;
    p.stops.push_back(c);
    return p;
}

std::optional<Rgba> Paint::parseColor(const std::string& t) {
    if (t.size() != 7 && t.size() != 9) return std::nullopt;
    if (t[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = hexDigit(t[i + 1]), lo = hexDigit(t[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = hi * 16 + lo;
    }
    return Rgba{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

std::optional<Paint> Paint::parse(const std::string& token, std::string* error) {
    if (!token.empty() && token[0] == '#') {
        auto c = parseColor(token);
        if (!c) {
            *error = "bad colour '" + token + "' (want #rrggbb or #rrggbbaa)";
            return std::nullopt;
        }
        return solid(*c);
    }
    bool linear = token.rfind("lin(", 0) == 0;
    bool radial = token.rfind("rad(", 0) == 0;
    // An empty token has neither prefix, so the test ends before back() is called on it.
    if ((!linear && !radial) || token.back() != ')') {
        *error = "bad paint '" + token + "' (want a colour, lin(...) or rad(...))";
        return std::nullopt;
    }
    auto args = splitArgs(token.substr(4, token.size() - 5));
    size_t geo = linear ? 4 : 3;
    if (args.size() < geo + 2) {
        *error = "paint '" + token + "' needs its geometry and at least two colours";
        return std::nullopt;
    }
    float g[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < geo; ++i) {
        if (!parseNumber(args[i], &g[i])) {
            *error = "paint '" + token + "': '" + args[i] + "' is not a number";
            return std::nullopt;
        }
    }
    Paint p;
    p.kind = linear ? Kind::Linear : Kind::Radial;
    p.x0 = g[0];
    p.y0 = g[1];
    if (linear) {
        p.x1 = g[2];
        p.y1 = g[3];
    } else {
        // A radius of zero or less becomes 1, because at() divides by it.
        p.radius = g[2] > 0 ? g[2] : 1;
    }
    for (size_t i = geo; i < args.size(); ++i) {
        auto c = parseColor(args[i]);
        if (!c) {
            *error = "paint '" + token + "': bad colour '" + args[i] + "'";
            return std::nullopt;
        }
        p.stops.push_back(*c);
    }
    return p;
}

Rgba Paint::at(float x, float y) const {
    if (kind == Kind::Solid || stops.size() == 1) return stops.front();
    float t = 0;
    if (kind == Kind::Linear) {
        float dx = x1 - x0, dy = y1 - y0;
        float len2 = dx * dx + dy * dy;
        // Projects the point onto the line. From (0,0) to (0,60), the point (5,15) gives 900 /
        // 3600 = 0.25. A line of no length uses the first stop everywhere.
        t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    } else {
        t = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0)) / radius;
    }
    if (t <= 0) return stops.front();
    if (t >= 1) return stops.back();
    // With three stops and t = 0.75, f is 1.5: stops 1 and 2 are mixed half and half.
    float f = t * static_cast<float>(stops.size() - 1);
    size_t i = static_cast<size_t>(f);
    // A t just under 1 can round up to the last index in the multiplication, and stops[i + 1]
    // would then read past the end.
    if (i + 1 >= stops.size()) return stops.back();
    return mix(stops[i], stops[i + 1], f - static_cast<float>(i));
}

}  // namespace artgen
