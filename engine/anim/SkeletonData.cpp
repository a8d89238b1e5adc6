#include "anim/SkeletonData.h"

#include <algorithm>
#include <map>

#include "anim/Json.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "scene/SpriteFrameCache.h"

namespace eng {
namespace {

SkeletonData::Pose readPose(const Json& j, const std::map<std::string, int>& regionIndex, const std::string& path,
                            bool& setsRegion) {
    SkeletonData::Pose p;
    p.x = static_cast<float>(j.numberAt("x", 0));
    p.y = static_cast<float>(j.numberAt("y", 0));
    p.rotation = static_cast<float>(j.numberAt("rotation", 0));
    p.scaleX = static_cast<float>(j.numberAt("scaleX", 1));
    p.scaleY = static_cast<float>(j.numberAt("scaleY", 1));
    p.alpha = std::clamp(static_cast<float>(j.numberAt("alpha", 1)), 0.0f, 1.0f);
    setsRegion = false;
    if (const Json* r = j.get("region"); r && r->isString()) {
        auto it = regionIndex.find(r->string());
        if (it == regionIndex.end()) {
            ENG_LOGW("skeleton %s: pose names unknown region %s; it shows nothing", path.c_str(), r->string().c_str());
            p.region = -1;
        } else {
            p.region = it->second;
        }
        setsRegion = true;
    }
    return p;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::load(const FileSystem& files, const std::string& atlasPath,
                                                       const std::string& jsonPath) {
    auto atlas = files.readAsset(atlasPath);
    if (!atlas) {
        ENG_LOGE("skeleton atlas %s: file missing or unreadable", atlasPath.c_str());
        return nullptr;
    }
    auto json = files.readAsset(jsonPath);
    if (!json) {
        ENG_LOGE("skeleton %s: file missing or unreadable", jsonPath.c_str());
        return nullptr;
    }
    return parse(*atlas, atlasPath, *json, jsonPath);
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view atlasText, const std::string& atlasPath,
                                                        std::string_view jsonText, const std::string& jsonPath) {
    SpriteFrameCache atlas;
    if (!atlas.addSheetFromText(atlasPath, std::string(atlasText))) {
        ENG_LOGE("skeleton %s: atlas %s cannot be read", jsonPath.c_str(), atlasPath.c_str());
        return nullptr;
    }
    std::string error;
    auto doc = Json::parse(jsonText, &error);
    if (!doc || !doc->isObject()) {
        ENG_LOGE("skeleton %s: not a JSON object (%s)", jsonPath.c_str(), error.c_str());
        return nullptr;
    }
    auto fail = [&](const char* what) {
        ENG_LOGE("skeleton %s: %s; not loaded", jsonPath.c_str(), what);
        return std::shared_ptr<const SkeletonData>();
    };
    const Json* regions = doc->get("regions");
    const Json* parts = doc->get("parts");
    const Json* setup = doc->get("setup");
    const Json* clips = doc->get("clips");
    if (!regions || !regions->isArray() || !parts || !parts->isArray() || !setup || !setup->isArray() || !clips ||
        !clips->isArray())
        return fail("regions, parts, setup or clips missing");

    auto data = std::make_shared<SkeletonData>();
    data->name_ = doc->stringAt("skeleton");
    if (const Json* b = doc->get("bounds"))
        data->bounds_ = Rect(float(b->numberAt("x")), float(b->numberAt("y")), float(b->numberAt("width")),
                             float(b->numberAt("height")));

    std::map<std::string, int> regionIndex;
    for (const Json& r : regions->items()) {
        Region region;
        region.name = r.stringAt("name");
        if (region.name.empty()) return fail("a region without a name");
        region.frame = atlas.frame(region.name);
        if (!region.frame) ENG_LOGW("skeleton %s: region %s is not in the atlas; it shows nothing", jsonPath.c_str(),
                                    region.name.c_str());
        Size fallback = region.frame ? region.frame->size() : Size();
        region.size = Size(float(r.numberAt("width", fallback.width)), float(r.numberAt("height", fallback.height)));
        region.anchor = Vec2(float(r.numberAt("anchorX", 0.5)), float(r.numberAt("anchorY", 0.5)));
        if (regionIndex.count(region.name)) continue;
        regionIndex[region.name] = static_cast<int>(data->regions_.size());
        data->regions_.push_back(std::move(region));
    }

    std::map<std::string, int> partIndex;
    for (const Json& p : parts->items()) {
        std::string name = p.stringAt("name");
        if (name.empty() || partIndex.count(name)) return fail("a part without a name or named twice");
        partIndex[name] = static_cast<int>(data->parts_.size());
        data->parts_.push_back(name);
    }
    if (setup->items().size() != data->parts_.size()) return fail("the setup pose does not have one pose per part");
    for (const Json& s : setup->items()) {
        bool sets = false;
        data->setup_.push_back(readPose(s, regionIndex, jsonPath, sets));
    }

    for (const Json& c : clips->items()) {
        Clip clip;
        clip.name = c.stringAt("name");
        clip.duration = static_cast<float>(c.numberAt("duration", 0));
        if (clip.name.empty()) return fail("a clip without a name");
        if (!(clip.duration > 0)) return fail("a clip whose duration is not positive");
        clip.parts.resize(data->parts_.size());
        const Json* cp = c.get("parts");
        if (!cp || !cp->isArray()) return fail("a clip without parts");
        for (size_t i = 0; i < cp->items().size(); ++i) {
            const Json& track = cp->items()[i];
            auto it = partIndex.find(track.stringAt("part"));
            if (it == partIndex.end()) return fail("a clip keys an unknown part");
            std::vector<Key>& keys = clip.parts[it->second];
            const Json* ks = track.get("keys");
            if (!ks || !ks->isArray()) return fail("a clip part without keys");
            for (const Json& k : ks->items()) {
                Key key;
                key.time = static_cast<float>(k.numberAt("time", 0));
                key.pose = readPose(k, regionIndex, jsonPath, key.setsRegion);
                if (!keys.empty() && key.time < keys.back().time) return fail("keys out of time order");
                keys.push_back(key);
            }
        }
        if (data->clip(clip.name)) {
            ENG_LOGW("skeleton %s: clip %s given twice; the first is kept", jsonPath.c_str(), clip.name.c_str());
            continue;
        }
        data->clips_.push_back(std::move(clip));
    }
    return data;
}

const SkeletonData::Clip* SkeletonData::clip(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<SkeletonData::Pose> SkeletonData::poseAt(const Clip& clip, float time) const {
    std::vector<Pose> out = setup_;
    time = std::clamp(time, 0.0f, clip.duration);
    for (size_t i = 0; i < out.size() && i < clip.parts.size(); ++i) {
        const std::vector<Key>& keys = clip.parts[i];
        if (keys.empty()) continue;
        // The last key at or before the time, and the one after it.
        size_t k0 = 0;
        while (k0 + 1 < keys.size() && keys[k0 + 1].time <= time) ++k0;
        size_t k1 = k0 + 1 < keys.size() ? k0 + 1 : k0;
        const Pose& a = keys[k0].pose;
        const Pose& b = keys[k1].pose;
        float span = keys[k1].time - keys[k0].time;
        float t = span > 0 ? std::clamp((time - keys[k0].time) / span, 0.0f, 1.0f) : 0.0f;
        Pose& p = out[i];
        p.x = a.x + (b.x - a.x) * t;
        p.y = a.y + (b.y - a.y) * t;
        p.rotation = a.rotation + (b.rotation - a.rotation) * t;
        p.scaleX = a.scaleX + (b.scaleX - a.scaleX) * t;
        p.scaleY = a.scaleY + (b.scaleY - a.scaleY) * t;
        p.alpha = a.alpha + (b.alpha - a.alpha) * t;
        // Regions step: the last key at or before the time that names one.
        for (size_t k = 0; k <= k0; ++k)
            if (keys[k].setsRegion) p.region = keys[k].pose.region;
    }
    return out;
}

}  // namespace eng
