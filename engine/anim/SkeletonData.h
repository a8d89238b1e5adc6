#pragma once
// The data of one skeletal animation, read once from its atlas (our sheet
// property list) and its description (the JSON, or its compact form that
// SkeletonBinary reads and writes): region pictures with their
// anchors, parts in draw order, a setup pose and named clips of keyed part
// poses. Poses are in skeleton space (origin at the feet, y up); a clip's
// pose at a time interpolates its keys linearly and steps regions. Shared
// through shared_ptr: the game's lists keep it for the run, skeleton nodes
// only look at it (they hold a weak reference, so disposing the data can
// never leave a node pointing at freed memory). Immutable once loaded.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "scene/SpriteFrame.h"

namespace eng {

class FileSystem;

class SkeletonData {
public:
    // Where and how one part is drawn.
    struct Pose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
        int region = -1;  // index into regions(); -1: nothing shown
    };
    struct Region {
        std::string name;
        RefPtr<SpriteFrame> frame;
        Size size;
        Vec2 anchor;  // fraction of the size from the bottom-left corner
    };
    struct Key {
        float time = 0;
        Pose pose;
        bool setsRegion = false;
    };
    struct Clip {
        std::string name;
        float duration = 0;
        std::vector<std::vector<Key>> parts;  // keys per part, in part order, sorted by time
    };

    // The ending of a description path in the compact form.
    static constexpr const char* kCompactExtension = ".skb";

    // Reads the atlas and the description through the file system (asset
    // paths): the compact form when the description's path ends in
    // kCompactExtension, else the JSON. Null, with a log line naming the
    // file and the fault, on failure.
    static std::shared_ptr<const SkeletonData> load(const FileSystem& files, const std::string& atlasPath,
                                                    const std::string& descriptionPath);
    // Builds the data from the two texts (the paths name them in log lines;
    // the atlas path also gives the folder its texture is in).
    static std::shared_ptr<const SkeletonData> parse(std::string_view atlasText, const std::string& atlasPath,
                                                     std::string_view jsonText, const std::string& jsonPath);

    // The skeleton's name.
    const std::string& name() const { return name_; }
    // The box the setup pose covers, in skeleton space.
    const Rect& bounds() const { return bounds_; }
    // The region pictures.
    const std::vector<Region>& regions() const { return regions_; }
    // The part names in draw order.
    const std::vector<std::string>& parts() const { return parts_; }
    // The setup pose, one per part.
    const std::vector<Pose>& setupPose() const { return setup_; }
    // The clip of a name, or null.
    const Clip* clip(const std::string& name) const;
    // Every clip.
    const std::vector<Clip>& clips() const { return clips_; }
    // The pose of every part of a clip at a time (clamped into the clip).
    std::vector<Pose> poseAt(const Clip& clip, float time) const;

private:
    friend class SkeletonBinary;

    std::string name_;
    Rect bounds_;
    std::vector<Region> regions_;
    std::vector<std::string> parts_;
    std::vector<Pose> setup_;
    std::vector<Clip> clips_;
};

}  // namespace eng
