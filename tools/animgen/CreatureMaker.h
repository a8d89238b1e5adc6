#pragma once
// Builds the skeleton of a hero or boss creature from a one-line
// description: draws its parts (body, head, arms, legs, weapon and the
// optional cape and tail) in its colours and animates them through the
// clips "stand_", "run_", "attack_" and "skill_". Owned by main for one entry.

#include <map>
#include <string>

#include "Skeleton.h"

namespace animgen {

class CreatureMaker {
public:
    // A maker for a description given as key=value fields; see
    // assets/src/anim/skeletons.txt for the keys.
    explicit CreatureMaker(std::map<std::string, std::string> fields);
    // Whether the description names known shapes and valid colours; logs what is wrong.
    bool valid() const;
    // Draws and animates the creature.
    Skeleton build() const;

private:
    std::map<std::string, std::string> f_;
};

}  // namespace animgen
