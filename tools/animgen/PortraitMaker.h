#pragma once
// The heroes' portraits, cut from their battle figures: each hero's figure
// in its setup pose, head and shoulders framed, on a ground in its
// element's colour; a greyed copy and a round one for the hero's ring.
// Written as one sheet of frames "heroicon<n>.png", "heroicon<n>_dis.png"
// and "heroiconvong<n>.png" beside the skeletons. Owned by animgen's main
// for one run.

#include <string>

#include "Canvas.h"
#include "SheetWriter.h"
#include "Skeleton.h"

namespace animgen {

class PortraitMaker {
public:
    // Whether an entry's portrait fields ("portrait=<n>", "back=<rrggbb>-<rrggbb>") are sound; logs what is wrong.
    static bool valid(const std::string& number, const std::string& back, const std::string& name);
    // Adds hero n's three pictures from its figure (of the creature size) on
    // the ground colours (light middle, dark rim) given as "rrggbb-rrggbb".
    void add(int number, const Skeleton& figure, float size, const std::string& back);
    // Whether any portrait was added.
    bool empty() const { return count_ == 0; }
    // Writes <dir>/<name>.png and <dir>/<name>.plist; false with a log line on failure.
    bool write(const std::string& dir, const std::string& name) const;

    // One square portrait of a figure, side px.
    static Canvas portrait(const Skeleton& figure, float size, Color light, Color mid, Color dark, int side);

private:
    SheetWriter sheet_;
    int count_ = 0;
};

}  // namespace animgen
