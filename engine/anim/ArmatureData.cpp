#include "anim/ArmatureData.h"

#include "anim/Json.h"
#include "base/Log.h"

namespace eng {

std::shared_ptr<const ArmatureData> ArmatureData::parse(std::string_view json, const std::string& jsonPath,
                                                        const SpriteFrameCache& sheet) {
    std::string error;
    auto doc = Json::parse(json, &error);
    if (!doc || !doc->isObject()) {
        ENG_LOGE("armature %s: not a JSON object (%s)", jsonPath.c_str(), error.c_str());
        return nullptr;
    }
    auto fail = [&](const char* what) {
        ENG_LOGE("armature %s: %s; not loaded", jsonPath.c_str(), what);
        return std::shared_ptr<const ArmatureData>();
    };
    auto data = std::make_shared<ArmatureData>();
    data->name_ = doc->stringAt("armature");
    if (data->name_.empty()) return fail("no armature name");
    double w = doc->numberAt("width", 0), h = doc->numberAt("height", 0);
    if (!(w >= 0) || !(h >= 0)) return fail("a negative content box");
    data->size_ = Size(float(w), float(h));
    const Json* movements = doc->get("movements");
    if (!movements || !movements->isArray() || movements->items().empty()) return fail("no movements");
    for (const Json& m : movements->items()) {
        Movement mv;
        mv.name = m.stringAt("name");
        const Json* loop = m.get("loop");
        mv.loop = loop && loop->boolean(false);
        const Json* frames = m.get("frames");
        if (mv.name.empty() || !frames || !frames->isArray() || frames->items().empty())
            return fail("a movement without a name or frames");
        for (const Json& f : frames->items()) {
            Frame frame;
            frame.name = f.stringAt("frame");
            frame.duration = f.numberAt("duration", 0);
            if (!(frame.duration > 0)) return fail("a frame whose duration is not positive");
            frame.picture = sheet.frame(frame.name);
            if (!frame.picture)
                ENG_LOGW("armature %s: frame %s is not in its sheet; nothing is drawn for it", jsonPath.c_str(),
                         frame.name.c_str());
            mv.duration += frame.duration;
            mv.frames.push_back(std::move(frame));
        }
        data->movements_.push_back(std::move(mv));
    }
    return data;
}

int ArmatureData::movementIndex(const std::string& name) const {
    for (size_t i = 0; i < movements_.size(); ++i)
        if (movements_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
