#pragma once
// Draws the frames of an armature effect (glows, rings, sparks, hits and
// buff signs) from a one-line description: effect kind, content size,
// frame count, loop flag and colours. Particles come from an eng::Random
// seeded from the armature's name, so every run draws the same frames.
// Owned by main for one entry.

#include <map>
#include <string>

#include "Armature.h"

namespace animgen {

class EffectMaker {
public:
    // A maker for a description; see assets/src/anim/armatures.txt for the keys.
    explicit EffectMaker(std::map<std::string, std::string> fields);
    // Whether the kind is known and the numbers and colours valid; logs what is wrong.
    bool valid() const;
    // Draws the frames into an armature with one movement, "play".
    Armature build() const;

private:
    std::map<std::string, std::string> f_;
};

}  // namespace animgen
