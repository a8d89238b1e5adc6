#pragma once
// Builds the scenery skeletons that loop one clip named like the skeleton
// itself and have no "skill_" clip: "border" (a low strip of swaying
// grass and flowers along the bottom edge), "banner" (a banner fluttering
// on its pole) and
// "leaves" (leaves drifting across the field). Owned by main for one entry.

#include <map>
#include <string>

#include "Skeleton.h"

namespace animgen {

class DecorMaker {
public:
    // A maker for a description (name=, kind=, main=, accent=).
    explicit DecorMaker(std::map<std::string, std::string> fields);
    // Whether the kind is known and the colours valid; logs what is wrong.
    bool valid() const;
    // Draws and animates the scenery.
    Skeleton build() const;

private:
    std::map<std::string, std::string> f_;
};

}  // namespace animgen
