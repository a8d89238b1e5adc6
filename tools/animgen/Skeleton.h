#pragma once
// One skeletal animation as the generator builds it: named parts drawn in a
// fixed order, each showing a region picture placed by a pose (position of
// its anchor, rotation, scale, alpha), a setup pose, and named clips of
// keyed poses. write() produces <name>.json, <name>.atlas and <name>.png as
// docs/animation-formats.md describes, and <name>.skb, the compact form of
// the JSON that the game reads. Built and written by main, one per entry.

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace animgen {

struct PartPose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
    std::string region;  // empty: keep the region shown before
};

struct SkeletonPart {
    std::string name;
    std::string region;  // the setup region (an atlas frame name)
};

struct ClipKey {
    float time = 0;
    std::vector<PartPose> parts;  // one per part, in part order
};

struct Clip {
    std::string name;
    float duration = 1;
    std::vector<ClipKey> keys;
};

class Skeleton {
public:
    // An empty skeleton named as its files are.
    explicit Skeleton(std::string name) : name_(std::move(name)) {}
    // Adds a region picture; its anchor is the canvas origin.
    void addRegion(const std::string& region, const Canvas& picture);
    // Adds a part drawn above the ones added before; returns its index.
    int addPart(const std::string& name, const std::string& region);
    // Sets the setup pose (one per part).
    void setSetup(std::vector<PartPose> pose) { setup_ = std::move(pose); }
    // Adds a clip.
    void addClip(Clip clip) { clips_.push_back(std::move(clip)); }
    // Writes the four files into the directory; false with a log line on failure.
    bool write(const std::string& dir) const;
    // Renders a pose (one per part) on a canvas, feet at the origin, for contact sheets.
    void render(Canvas& target, const std::vector<PartPose>& pose, float scale) const;
    // The pose of a clip at a time (linear between keys, regions stepped).
    std::vector<PartPose> poseAt(const Clip& clip, float time) const;

    // The box the setup pose covers: left, bottom, right, top.
    void bounds(float& minx, float& miny, float& maxx, float& maxy) const;

    const std::string& name() const { return name_; }
    const std::vector<Clip>& clips() const { return clips_; }
    const std::vector<PartPose>& setup() const { return setup_; }
    // The setup pose of the part with the name, or null.
    const PartPose* setupOf(const std::string& part) const;

private:
    std::string json() const;
    std::string name_;
    std::vector<SkeletonPart> parts_;
    std::vector<PartPose> setup_;
    std::vector<Clip> clips_;
    std::map<std::string, Canvas> regions_;
};

// A number for the JSON files: at most two (or four) decimals, no trailing zeros.
std::string num(float v, int decimals = 2);

}  // namespace animgen
