#pragma once
// The data of one armature animation: its name, its content box and its
// movements, each a run of whole-box frames with their durations and a loop
// flag. Frames are the store's own pictures (never the global frame cache),
// held by reference, so an armature playing them keeps them after its
// description was removed from the store. Shared through shared_ptr by the
// store and the armatures made from it; immutable once built.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

namespace eng {

class ArmatureData {
public:
    struct Frame {
        std::string name;
        RefPtr<SpriteFrame> picture;  // null when the sheet lacks it (nothing drawn)
        double duration = 0;
    };
    struct Movement {
        std::string name;
        bool loop = false;
        double duration = 0;  // the sum of the frame durations
        std::vector<Frame> frames;
    };

    // Builds the data from a description's text, taking frames from the
    // sheet; null (logged with the path) when the text is malformed.
    static std::shared_ptr<const ArmatureData> parse(std::string_view json, const std::string& jsonPath,
                                                     const SpriteFrameCache& sheet);

    // The name armatures are created by.
    const std::string& name() const { return name_; }
    // The content box.
    Size size() const { return size_; }
    // The movements in order.
    const std::vector<Movement>& movements() const { return movements_; }
    // The index of a movement by name, or -1.
    int movementIndex(const std::string& name) const;

private:
    std::string name_;
    Size size_;
    std::vector<Movement> movements_;
};

}  // namespace eng
