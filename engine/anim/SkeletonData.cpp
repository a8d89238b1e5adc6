/*
 * Turns an atlas and a skeleton description into one data object and samples its clips. The load
 * step picks the reader by the path's ending. The JSON is then taken in a fixed order, regions and
 * parts before the setup pose and clips, because poses are resolved through the region index and
 * clip tracks through the part index. Broken structure gives null, while a missing picture or an
 * unknown region is only logged. Sampling starts from the setup pose and overwrites the parts that
 * a clip keys.
 */
#include "anim/SkeletonData.h"

#include <algorithm>
#include <map>

#include "anim/JsonReader.h"
#include "anim/SkeletonBinary.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "scene/SpriteFrameCache.h"

namespace eng {
namespace {

using J = JsonReader;

// The members a pose reads, and which one a key is (kPoseKeys: none). Poses
// are most of a description's members, so the key is told by its length
// and a compare or two rather than by trying every name.
enum { kX, kY, kRotation, kScaleX, kScaleY, kAlpha, kRegion, kPoseKeys };
int poseKey(std::string_view key) {
    switch (key.size()) {
        case 1: return key[0] == 'x' ? kX : key[0] == 'y' ? kY : kPoseKeys;
        case 5: return key == "alpha" ? kAlpha : kPoseKeys;
        case 6:
            if (key == "scaleX") return kScaleX;
            if (key == "scaleY") return kScaleY;
            return key == "region" ? kRegion : kPoseKeys;
        case 8: return key == "rotation" ? kRotation : kPoseKeys;
        default: return kPoseKeys;
    }
}

// A pose read in one pass over its members (the first of a key counts);
// absent or mistyped members keep the defaults.
SkeletonData::Pose readPose(const J::Value& j, const std::map<std::string, int, std::less<>>& regionIndex,
                            const std::string& path, bool& setsRegion) {
    SkeletonData::Pose p;
    setsRegion = false;
    simdjson::dom::object members;
    // A pose that is not an object counts as one with no members, so it gets the defaults instead
    // of failing the load.
    if (j.get(members) != simdjson::SUCCESS) return p;
    bool seen[kPoseKeys] = {};
    // The pointers stand in the order of the enum, whose values below kRegion are the numeric
    // members, so k picks the field directly. Reordering one without the other would write numbers
    // into the wrong fields.
    float* numbers[kRegion] = {&p.x, &p.y, &p.rotation, &p.scaleX, &p.scaleY, &p.alpha};
    for (const simdjson::dom::key_value_pair& m : members) {
        const int k = poseKey(m.key);
        if (k == kPoseKeys || seen[k]) continue;
        // Marked before the value is read, so a mistyped first member still blocks a later one:
        // with "x" given as text and then as 5, x stays 0.
        seen[k] = true;
        if (k < kRegion) {
            // Any number (integer or not) reads as a double; anything else keeps the default.
            double d = 0;
            if (m.value.get(d) == simdjson::SUCCESS) *numbers[k] = static_cast<float>(d);
            continue;
        }
        std::string_view r;
        if (m.value.get(r) != simdjson::SUCCESS) continue;
        auto it = regionIndex.find(r);
        if (it == regionIndex.end()) {
            ENG_LOGW("skeleton %s: pose names unknown region %s; it shows nothing", path.c_str(), std::string(r).c_str());
            // An unknown region still counts as set, so the part is hidden from this key on
            // instead of keeping the region of an earlier key.
            p.region = -1;
        } else {
            p.region = it->second;
        }
        setsRegion = true;
    }
    // Drawing multiplies an 8-bit opacity by alpha, so a value above 1 would not fit there.
    p.alpha = std::clamp(p.alpha, 0.0f, 1.0f);
    return p;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::load(const FileSystem& files, const std::string& atlasPath,
                                                       const std::string& descriptionPath) {
    auto atlas = files.readAsset(atlasPath);
    if (!atlas) {
        ENG_LOGE("skeleton atlas %s: file missing or unreadable", atlasPath.c_str());
        return nullptr;
    }
    auto description = files.readAsset(descriptionPath);
    if (!description) {
        ENG_LOGE("skeleton %s: file missing or unreadable", descriptionPath.c_str());
        return nullptr;
    }
    // The ending is compared with case, so a path in ".SKB" is read as JSON.
    if (std::string_view(descriptionPath).ends_with(kCompactExtension))
        return SkeletonBinary::read(*atlas, atlasPath, *description, descriptionPath);
    return parse(*atlas, atlasPath, *description, descriptionPath);
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view atlasText, const std::string& atlasPath,
                                                        std::string_view jsonText, const std::string& jsonPath) {
    SpriteFrameCache atlas;
    if (!atlas.addSheetFromText(atlasPath, std::string(atlasText))) {
        ENG_LOGE("skeleton %s: atlas %s cannot be read", jsonPath.c_str(), atlasPath.c_str());
        return nullptr;
    }
    std::string error;
    JsonReader reader;
    J::Value doc;
    if (!reader.parse(jsonText, doc, &error) || !J::isObject(doc)) {
        ENG_LOGE("skeleton %s: not a JSON object (%s)", jsonPath.c_str(), error.empty() ? "another value" : error.c_str());
        return nullptr;
    }
    // Logs the reason and gives the null result, so a check can end in one return; the partly
    // filled data is freed on the way out.
    auto fail = [&](const char* what) {
        ENG_LOGE("skeleton %s: %s; not loaded", jsonPath.c_str(), what);
        return std::shared_ptr<const SkeletonData>();
    };
    J::Array regions, parts, setup, clips;
    if (!J::arrayAt(doc, "regions", regions) || !J::arrayAt(doc, "parts", parts) || !J::arrayAt(doc, "setup", setup) ||
        !J::arrayAt(doc, "clips", clips))
        return fail("regions, parts, setup or clips missing");

    auto data = std::make_shared<SkeletonData>();
    data->name_ = J::stringAt(doc, "skeleton");
    if (J::Value b; J::member(doc, "bounds", b))
        data->bounds_ = Rect(float(J::numberAt(b, "x")), float(J::numberAt(b, "y")), float(J::numberAt(b, "width")),
                             float(J::numberAt(b, "height")));

    // The transparent comparison lets readPose look a name up by string_view without building a
    // string for it.
    std::map<std::string, int, std::less<>> regionIndex;
    for (J::Value r : regions) {
        Region region;
        region.name = J::stringAt(r, "name");
        if (region.name.empty()) return fail("a region without a name");
        region.frame = atlas.frame(region.name);
        if (!region.frame) ENG_LOGW("skeleton %s: region %s is not in the atlas; it shows nothing", jsonPath.c_str(),
                                    region.name.c_str());
        // The picture's own size stands in for an absent width or height; with no picture either,
        // the default Size does.
        Size fallback = region.frame ? region.frame->size() : Size();
        region.size = Size(float(J::numberAt(r, "width", fallback.width)), float(J::numberAt(r, "height", fallback.height)));
        region.anchor = Vec2(float(J::numberAt(r, "anchorX", 0.5)), float(J::numberAt(r, "anchorY", 0.5)));
        // The first region of a name wins. A repeat is skipped before it takes an index, so each
        // index equals the position in regions_.
        if (regionIndex.count(region.name)) continue;
        regionIndex[region.name] = static_cast<int>(data->regions_.size());
        data->regions_.push_back(std::move(region));
    }

    std::map<std::string, int, std::less<>> partIndex;
    for (J::Value p : parts) {
        std::string name = J::stringAt(p, "name");
        // A repeated part is refused, not skipped as a region is: setup poses are matched to parts
        // by position, and dropping one would shift the rest.
        if (name.empty() || partIndex.count(name)) return fail("a part without a name or named twice");
        partIndex[name] = static_cast<int>(data->parts_.size());
        data->parts_.push_back(name);
    }
    if (setup.size() != data->parts_.size()) return fail("the setup pose does not have one pose per part");
    for (J::Value s : setup) {
        bool sets = false;
        data->setup_.push_back(readPose(s, regionIndex, jsonPath, sets));
    }

    for (J::Value c : clips) {
        Clip clip;
        clip.name = J::stringAt(c, "name");
        clip.duration = static_cast<float>(J::numberAt(c, "duration", 0));
        if (clip.name.empty()) return fail("a clip without a name");
        // Written as a negation so that NaN is refused too. The test is on the float, so a tiny
        // positive number that rounds to 0 also fails.
        if (!(clip.duration > 0)) return fail("a clip whose duration is not positive");
        // One list for each part, keyed or not, so a part index works directly here; a list left
        // empty means the part keeps its setup pose.
        clip.parts.resize(data->parts_.size());
        J::Array cp;
        if (!J::arrayAt(c, "parts", cp)) return fail("a clip without parts");
        for (J::Value track : cp) {
            std::string_view part;
            // An empty name matches no part, since empty part names were refused above, so a track
            // without a name fails as an unknown part.
            if (!J::stringMember(track, "part", part)) part = std::string_view();
            auto it = partIndex.find(part);
            if (it == partIndex.end()) return fail("a clip keys an unknown part");
            // Two tracks naming the same part share this list, so the second must not begin before
            // the first one's last key.
            std::vector<Key>& keys = clip.parts[it->second];
            J::Array ks;
            if (!J::arrayAt(track, "keys", ks)) return fail("a clip part without keys");
            for (J::Value k : ks) {
                Key key;
                key.time = static_cast<float>(J::numberAt(k, "time", 0));
                key.pose = readPose(k, regionIndex, jsonPath, key.setsRegion);
                // Equal times are allowed and make a jump: with keys at 0, 0.5 and 0.5, sampling
                // at 0.5 takes the last one.
                if (!keys.empty() && key.time < keys.back().time) return fail("keys out of time order");
                keys.push_back(key);
            }
        }
        // Checked only after the whole clip was read, so a damaged repeat still fails the load.
        if (data->clip(clip.name)) {
            ENG_LOGW("skeleton %s: clip %s given twice; the first is kept", jsonPath.c_str(), clip.name.c_str());
            continue;
        }
        data->clips_.push_back(std::move(clip));
    }
    return data;
}

// The pointer leads into clips_, so it is good only while the data lives; SkeletonNode keeps such
// pointers in its tracks.
const SkeletonData::Clip* SkeletonData::clip(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

// Samples each keyed part between two neighbouring keys. With x 0 at time 0 and x 10 at time 1,
// time 0.25 gives t 0.25 and x 2.5.
std::vector<SkeletonData::Pose> SkeletonData::poseAt(const Clip& clip, float time) const {
    std::vector<Pose> out = setup_;
    time = std::clamp(time, 0.0f, clip.duration);
    for (size_t i = 0; i < out.size() && i < clip.parts.size(); ++i) {
        const std::vector<Key>& keys = clip.parts[i];
        if (keys.empty()) continue;
        // The last key at or before the time, and the one after it.
        size_t k0 = 0;
        while (k0 + 1 < keys.size() && keys[k0 + 1].time <= time) ++k0;
        // At or after the last key both indexes are the same, so the span is 0, t is 0 and the
        // last pose holds.
        size_t k1 = k0 + 1 < keys.size() ? k0 + 1 : k0;
        const Pose& a = keys[k0].pose;
        const Pose& b = keys[k1].pose;
        float span = keys[k1].time - keys[k0].time;
        // The clamp covers times before the first key: at 0.1 with keys at 0.5 and 1.0 the ratio
        // is -0.8, held to 0, so the first key's pose shows.
        float t = span > 0 ? std::clamp((time - keys[k0].time) / span, 0.0f, 1.0f) : 0.0f;
        // Still holds the setup region, which stays when no key up to now names one.
        Pose& p = out[i];
        p.x = a.x + (b.x - a.x) * t;
        p.y = a.y + (b.y - a.y) * t;
        // Plain numbers are blended, with no shortest way round: from 350 to 10 the halfway value
        // is 180.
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
