#pragma once
// A colour source for the art generator's drawing: one solid colour, or a
// linear or radial gradient through evenly spaced stops. Paints are small
// values made by ArtScript from a token such as "#ffcc00" or
// "lin(0,0,0,60,#fff,#000)" and used by Canvas for one drawing call.

#include <optional>
#include <string>
#include <vector>

namespace artgen {

// A straight (not premultiplied) colour, every channel in [0, 1].
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    std::vector<Rgba> stops;      // one for Solid
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // Linear: from (x0,y0) to (x1,y1)
    float radius = 1;             // Radial: centre (x0,y0)

    // A solid paint of one colour.
    static Paint solid(Rgba c);
    // Parses a paint token; nothing (and a reason in *error) when malformed.
    static std::optional<Paint> parse(const std::string& token, std::string* error);
    // Parses "#rrggbb" or "#rrggbbaa".
    static std::optional<Rgba> parseColor(const std::string& token);
    // The colour at a point of the drawing's local coordinates.
    Rgba at(float x, float y) const;
};

}  // namespace artgen
