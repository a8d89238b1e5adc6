/*
 * Holds a figure as an ordered row of parts, the pictures (regions) they show, a setup pose and
 * clips of timed poses, and can draw it or save it. Poses have no part names: entry i of the setup
 * or of a key belongs to part i, so parts, setup and keys must agree in length and order. For
 * drawing, poseAt blends a clip at a time and render paints the result. For saving, write checks
 * the lengths, packs the regions, emits the JSON and derives the compact file from what the engine
 * parsed.
 */
#include "Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SheetWriter.h"
#include "anim/SkeletonBinary.h"
#include "anim/SkeletonData.h"
#include "base/FileSystem.h"
#include "base/Log.h"

namespace animgen {

std::string num(float v, int decimals) {
    float k = decimals >= 4 ? 10000.f : 100.f;
    float r = std::round(v * k) / k;
    // A value such as -0.004 rounds to negative zero, which compares equal to 0 and is replaced
    // here.
    if (r == 0) r = 0;  // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, decimals >= 4 ? "%.4f" : "%.2f", r);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

void Skeleton::addRegion(const std::string& region, const Canvas& picture) {
    regions_.insert_or_assign(region, picture.cropped(2));
}

// Gives null when the name is unknown or the setup pose is too short to reach the part. The
// pointer leads into the setup pose, so replacing or resizing that pose invalidates it.
const PartPose* Skeleton::setupOf(const std::string& part) const {
    for (size_t i = 0; i < parts_.size() && i < setup_.size(); ++i)
        if (parts_[i].name == part) return &setup_[i];
    return nullptr;
}

// The returned index is the part's place in every pose and also its drawing order, since render
// goes from first to last.
int Skeleton::addPart(const std::string& name, const std::string& region) {
    parts_.push_back({name, region});
    return static_cast<int>(parts_.size()) - 1;
}

// Keys must be in rising time order, with a pose for each part the setup covers. A clip without
// keys gives the setup pose.
std::vector<PartPose> Skeleton::poseAt(const Clip& clip, float time) const {
    std::vector<PartPose> out = setup_;
    if (clip.keys.empty()) return out;
    const ClipKey* before = &clip.keys.front();
    const ClipKey* after = before;
    // Ends with the last key at or before the time and the first at or after it. With keys at 0,
    // 0.4 and 1, time 0.5 picks 0.4 and 1, so t = 0.1 / 0.6, about 0.17. Before the first key,
    // after the last, or exactly on one, both pointers meet, the span is 0 and that key's pose is
    // held.
    for (const ClipKey& k : clip.keys) {
        if (k.time <= time) before = &k;
        if (k.time >= time) {
            after = &k;
            break;
        }
        after = &k;
    }
    float span = after->time - before->time;
    float t = span > 0 ? (time - before->time) / span : 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const PartPose& a = before->parts[i];
        const PartPose& b = after->parts[i];
        PartPose& p = out[i];
        p.x = a.x + (b.x - a.x) * t;
        p.y = a.y + (b.y - a.y) * t;
        // Angles blend as plain numbers, without taking the shorter way round: 170 to -170 passes
        // through 0.
        p.rotation = a.rotation + (b.rotation - a.rotation) * t;
        p.scaleX = a.scaleX + (b.scaleX - a.scaleX) * t;
        p.scaleY = a.scaleY + (b.scaleY - a.scaleY) * t;
        p.alpha = a.alpha + (b.alpha - a.alpha) * t;
        // The region of the last key at or before the time that names one.
        std::string region = parts_[i].region;
        // An empty region in a key means no change, so the scan carries the latest named one
        // forward.
        for (const ClipKey& k : clip.keys) {
            if (k.time > time) break;
            if (!k.parts[i].region.empty()) region = k.parts[i].region;
        }
        p.region = region;
    }
    return out;
}

// The scale applies to positions and picture sizes alike, so the whole figure grows about the
// canvas origin. A part whose region has no picture is skipped.
void Skeleton::render(Canvas& target, const std::vector<PartPose>& pose, float scale) const {
    for (size_t i = 0; i < parts_.size() && i < pose.size(); ++i) {
        const PartPose& p = pose[i];
        std::string region = p.region.empty() ? parts_[i].region : p.region;
        auto it = regions_.find(region);
        if (it == regions_.end()) continue;
        target.drawTransformed(it->second, {p.x * scale, p.y * scale}, p.rotation, p.scaleX * scale,
                               p.scaleY * scale, p.alpha);
    }
}

namespace {

std::string poseJson(const PartPose& p, const char* indent, bool withRegion) {
    std::string s = std::string(indent) + "{";
    s += "\"x\": " + num(p.x) + ", \"y\": " + num(p.y) + ", \"rotation\": " + num(p.rotation);
    s += ", \"scaleX\": " + num(p.scaleX) + ", \"scaleY\": " + num(p.scaleY) + ", \"alpha\": " + num(p.alpha);
    if (withRegion && !p.region.empty()) s += ", \"region\": \"" + p.region + "\"";
    return s + "}";
}

}  // namespace

// Needs a setup pose for every part, as it indexes by part without checking. Parts that are fully
// transparent or have no picture do not count.
void Skeleton::bounds(float& minx, float& miny, float& maxx, float& maxy) const {
    // Bounds of the setup pose: every region's corners placed by its pose.
    minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    for (size_t i = 0; i < parts_.size(); ++i) {
        const PartPose& p = setup_[i];
        auto it = regions_.find(p.region.empty() ? parts_[i].region : p.region);
        if (it == regions_.end() || p.alpha <= 0) continue;
        const Canvas& c = it->second;
        float rad = p.rotation * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
        // Corners are measured from the picture's origin, then scaled, turned and moved. For a
        // picture 20 wide and 40 high with origin (10, 0), turned 90 degrees at x = 100, the
        // corner (10, 40) lands at x = 100 - 40 = 60.
        for (float cx : {-c.originX(), c.w() - c.originX()})
            for (float cy : {-c.originY(), c.h() - c.originY()}) {
                float lx = cx * p.scaleX, ly = cy * p.scaleY;
                float wx = p.x + lx * cs - ly * sn, wy = p.y + lx * sn + ly * cs;
                minx = std::min(minx, wx);
                maxx = std::max(maxx, wx);
                miny = std::min(miny, wy);
                maxy = std::max(maxy, wy);
            }
    }
    // The limits are still crossed when nothing was counted; an empty box at the origin replaces
    // them.
    if (minx > maxx) minx = maxx = miny = maxy = 0;
}

// Indexes the setup and every key by part, so the length checks in write must come first.
std::string Skeleton::json() const {
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
    bounds(minx, miny, maxx, maxy);

    std::string s = "{\n  \"skeleton\": \"" + name_ + "\",\n  \"version\": 1,\n  \"atlas\": \"" + name_ + ".atlas\",\n";
    // The box is rounded outwards to whole units: from -12.3 to 20.2 becomes x = -13 and width 34.
    s += "  \"bounds\": {\"x\": " + num(std::floor(minx)) + ", \"y\": " + num(std::floor(miny)) +
         ", \"width\": " + num(std::ceil(maxx) - std::floor(minx)) +
         ", \"height\": " + num(std::ceil(maxy) - std::floor(miny)) + "},\n";
    s += "  \"regions\": [\n";
    bool first = true;
    for (const auto& [name, c] : regions_) {
        // Anchors are fractions of the picture's size and need the extra decimals: 10 / 300
        // written as 0.03 would come back as 9 pixels, while 0.0333 gives 9.99.
        s += std::string(first ? "" : ",\n") + "    {\"name\": \"" + name + "\", \"width\": " + std::to_string(c.w()) +
             ", \"height\": " + std::to_string(c.h()) + ", \"anchorX\": " + num(c.originX() / c.w(), 4) +
             ", \"anchorY\": " + num(c.originY() / c.h(), 4) + "}";
        first = false;
    }
    s += "\n  ],\n  \"parts\": [\n";
    for (size_t i = 0; i < parts_.size(); ++i)
        s += std::string(i ? ",\n" : "") + "    {\"name\": \"" + parts_[i].name + "\", \"region\": \"" +
             parts_[i].region + "\"}";
    s += "\n  ],\n  \"setup\": [\n";
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartPose p = setup_[i];
        if (p.region.empty()) p.region = parts_[i].region;
        s += std::string(i ? ",\n" : "") + poseJson(p, "    ", true);
    }
    s += "\n  ],\n  \"clips\": [\n";
    for (size_t c = 0; c < clips_.size(); ++c) {
        const Clip& clip = clips_[c];
        s += std::string(c ? ",\n" : "") + "    {\n      \"name\": \"" + clip.name + "\",\n      \"duration\": " +
             num(clip.duration) + ",\n      \"parts\": [\n";
        // Clips store whole poses by key, but the description lists keys by part, so the loops run
        // parts first.
        for (size_t i = 0; i < parts_.size(); ++i) {
            s += std::string(i ? ",\n" : "") + "        {\"part\": \"" + parts_[i].name + "\", \"keys\": [\n";
            std::string shown;
            for (size_t k = 0; k < clip.keys.size(); ++k) {
                PartPose p = clip.keys[k].parts[i];
                // Follows the same carry-forward rule as poseAt and names a region only when it
                // changes. For a part with region "a" and keys "", "b", "", the first key writes
                // "a", the second "b" and the third none.
                if (p.region.empty()) p.region = k == 0 ? parts_[i].region : shown;
                bool changed = p.region != shown;
                shown = p.region;
                std::string key = poseJson(p, "", changed);
                // The time goes in right after the opening brace, which is at position 0 because
                // poseJson was given no indent.
                key.insert(1, "\"time\": " + num(clip.keys[k].time) + ", ");
                s += std::string(k ? ",\n" : "") + "          " + key;
            }
            s += "\n        ]}";
        }
        s += "\n      ]\n    }";
    }
    s += "\n  ]\n}\n";
    return s;
}

bool Skeleton::write(const std::string& dir) const {
    // These checks run before any file is written, so a pose of the wrong length leaves the disk
    // untouched.
    if (setup_.size() != parts_.size()) {
        ENG_LOGE("animgen: %s: the setup pose does not cover every part", name_.c_str());
        return false;
    }
    for (const Clip& clip : clips_)
        for (const ClipKey& k : clip.keys)
            if (k.parts.size() != parts_.size()) {
                ENG_LOGE("animgen: %s: clip %s has a key without every part", name_.c_str(), clip.name.c_str());
                return false;
            }
    SheetWriter sheet;
    for (const auto& [name, c] : regions_) sheet.add(name, c);
    const std::string text = json();
    if (!sheet.write(dir, name_ + ".png", name_ + ".atlas") || !saveText(dir + "/" + name_ + ".json", text))
        return false;
    // The compact form the game reads: the files just written, read back
    // the way the engine reads a JSON description.
    eng::FileSystem files(dir, "/");
    // Only the atlas is read from disk; the JSON is parsed from the same string that was saved. If
    // this fails, the PNG, atlas and JSON already written remain.
    const std::optional<std::string> atlas = files.readAsset(name_ + ".atlas");
    auto data = atlas ? eng::SkeletonData::parse(*atlas, name_ + ".atlas", text, name_ + ".json") : nullptr;
    if (!data) {
        ENG_LOGE("animgen: %s: the engine cannot read the skeleton just written", name_.c_str());
        return false;
    }
    return saveText(dir + "/" + name_ + eng::SkeletonData::kCompactExtension,
                    eng::SkeletonBinary::write(*data));
}

}  // namespace animgen
