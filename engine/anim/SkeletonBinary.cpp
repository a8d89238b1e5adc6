/*
 * Writes a skeleton as a compact run of bytes and reads it back. write appends its fields through
 * Out, and read takes them in the same order through In, so the two must match field for field.
 * The bytes hold names, sizes and poses but no pictures; read finds those by region name in the
 * atlas text. In turns running out of bytes into a lasting failed state, which read checks at
 * chosen points and once more before it returns the data.
 */
#include "anim/SkeletonBinary.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "base/Log.h"
#include "scene/SpriteFrameCache.h"

namespace eng {
namespace {

// The smallest size of what the file lists, so that a count is checked
// against the bytes left before anything is made for it.
constexpr size_t kPoseBytes = 6 * 4 + 4;       // x, y, rotation, scaleX, scaleY, alpha; region
// Comes to 33 bytes: 4 for the time, 28 for the pose and 1 for the flag.
constexpr size_t kKeyBytes = 4 + kPoseBytes + 1;  // time, pose, whether it sets the region
constexpr size_t kRegionBytes = 4 + 1 + 4 * 4;   // a name of one byte, size, anchor
constexpr size_t kPartBytes = 4 + 1;             // a name of one byte

// Little-endian numbers and length-prefixed texts, appended.
class Out {
public:
    void u8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    // Low byte first, whatever the machine's own order: 258 goes out as 02 01 00 00.
    void u32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(v >> shift));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v) {
        uint32_t bits;
        // Copies the bits, so the value comes back exact; a cast would turn it into a whole
        // number.
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // The length goes first and no terminator follows: arm takes 7 bytes.
    void text(std::string_view s) {
        u32(static_cast<uint32_t>(s.size()));
        bytes_.append(s);
    }
    void raw(std::string_view s) { bytes_.append(s); }
    void pose(const SkeletonData::Pose& p) {
        for (float v : {p.x, p.y, p.rotation, p.scaleX, p.scaleY, p.alpha}) f32(v);
        i32(p.region);
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// The same read back. Past the end every read gives zero and the reader
// is no longer ok, so the caller checks once where it matters.
class In {
public:
    // Points into the caller's bytes, as do the views from raw() and text(), so the bytes must
    // outlive them.
    explicit In(std::string_view bytes)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

    uint8_t u8() { return have(1) ? *p_++ : 0; }
    uint32_t u32() {
        if (!have(4)) return 0;
        // Widened before the shift: a plain int would overflow for a last byte of 0x80 or more.
        const uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::string_view raw(size_t n) {
        if (!have(n)) return {};
        std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    std::string_view text() { return raw(u32()); }
    // A count of things at least `each` bytes long; more than the bytes
    // left could hold is damage (and reads as none).
    uint32_t count(size_t each) {
        const uint32_t n = u32();
        // Dividing the bytes left avoids the overflow a product could have. With 330 bytes left
        // and 33 for a key, 10 keys pass and 11 fail.
        if (n > left() / each) {
            ok_ = false;
            return 0;
        }
        return n;
    }

private:
    // Compares sizes, so no pointer past the end is formed. Once ok_ is false it stays so, and the
    // reads that follow give zero or an empty view.
    bool have(size_t n) {
        if (ok_ && left() >= n) return true;
        ok_ = false;
        p_ = end_;
        return false;
    }

    const unsigned char* p_;
    const unsigned char* end_;
    bool ok_ = true;
};

// A pose read back; false when its region is none of the regions.
bool readPose(In& in, int regions, SkeletonData::Pose& p) {
    p.x = in.f32();
    p.y = in.f32();
    p.rotation = in.f32();
    p.scaleX = in.f32();
    p.scaleY = in.f32();
    p.alpha = std::clamp(in.f32(), 0.0f, 1.0f);
    p.region = in.i32();
    // With 4 regions, -1 to 3 pass.
    return p.region >= -1 && p.region < regions;
}

}  // namespace

std::string SkeletonBinary::write(const SkeletonData& data) {
    Out out;
    out.raw(kMagic);
    out.u32(kVersion);
    out.text(data.name_);
    for (float v : {data.bounds_.origin.x, data.bounds_.origin.y, data.bounds_.size.width, data.bounds_.size.height})
        out.f32(v);
    out.u32(static_cast<uint32_t>(data.regions_.size()));
    for (const SkeletonData::Region& r : data.regions_) {
        out.text(r.name);
        for (float v : {r.size.width, r.size.height, r.anchor.x, r.anchor.y}) out.f32(v);
    }
    out.u32(static_cast<uint32_t>(data.parts_.size()));
    for (const std::string& part : data.parts_) out.text(part);
    // One setup pose and one key list per part: their counts are the parts'.
    for (const SkeletonData::Pose& p : data.setup_) out.pose(p);
    out.u32(static_cast<uint32_t>(data.clips_.size()));
    for (const SkeletonData::Clip& clip : data.clips_) {
        out.text(clip.name);
        out.f32(clip.duration);
        // The number of lists is not written, so clip.parts must have one entry per part, or the
        // reader loses its place.
        for (const std::vector<SkeletonData::Key>& keys : clip.parts) {
            out.u32(static_cast<uint32_t>(keys.size()));
            for (const SkeletonData::Key& k : keys) {
                out.f32(k.time);
                out.pose(k.pose);
                out.u8(k.setsRegion ? 1 : 0);
            }
        }
    }
    return out.take();
}

std::shared_ptr<const SkeletonData> SkeletonBinary::read(std::string_view atlasText, const std::string& atlasPath,
                                                         std::string_view bytes, const std::string& path) {
    SpriteFrameCache atlas;
    if (!atlas.addSheetFromText(atlasPath, std::string(atlasText))) {
        ENG_LOGE("skeleton %s: atlas %s cannot be read", path.c_str(), atlasPath.c_str());
        return nullptr;
    }
    In in(bytes);
    // Running out of bytes is told as such, whatever value it spoilt.
    auto fail = [&](const char* what) {
        ENG_LOGE("skeleton %s: %s; not loaded", path.c_str(), in.ok() ? what : "cut short, or a count runs past its end");
        return std::shared_ptr<const SkeletonData>();
    };
    if (in.raw(kMagic.size()) != kMagic) return fail("not a compact skeleton");
    if (const uint32_t version = in.u32(); version != kVersion) return fail("a compact skeleton of another version");

    auto data = std::make_shared<SkeletonData>();
    data->name_ = in.text();
    // Read into locals first, because declarators are evaluated in order while the order of
    // function arguments is unspecified and could swap the fields.
    const float bx = in.f32(), by = in.f32(), bw = in.f32(), bh = in.f32();
    data->bounds_ = Rect(bx, by, bw, bh);

    const uint32_t regions = in.count(kRegionBytes);
    // count() has bounded the number by the bytes left, so a damaged count does not lead to a huge
    // reservation.
    data->regions_.reserve(regions);
    for (uint32_t i = 0; i < regions; ++i) {
        SkeletonData::Region region;
        region.name = in.text();
        const float w = in.f32(), h = in.f32(), ax = in.f32(), ay = in.f32();
        if (!in.ok() || region.name.empty()) return fail("a region without a name");
        region.size = Size(w, h);
        region.anchor = Vec2(ax, ay);
        region.frame = atlas.frame(region.name);
        // A region without a picture is still added, since poses name regions by index and a gap
        // would shift the later ones.
        if (!region.frame)
            ENG_LOGW("skeleton %s: region %s is not in the atlas; it shows nothing", path.c_str(), region.name.c_str());
        data->regions_.push_back(std::move(region));
    }
    const int regionCount = static_cast<int>(regions);

    const uint32_t parts = in.count(kPartBytes);
    data->parts_.reserve(parts);
    // The views point into bytes and not into parts_, so they hold while parts_ grows.
    std::unordered_set<std::string_view> partNames;
    for (uint32_t i = 0; i < parts; ++i) {
        const std::string_view name = in.text();
        if (!in.ok() || name.empty() || !partNames.insert(name).second) return fail("a part without a name or named twice");
        data->parts_.emplace_back(name);
    }
    // count() allowed for 5 bytes a part, but a pose takes 28: 3 parts need 84 bytes here before
    // setup_ is resized.
    if (parts > in.left() / kPoseBytes) return fail("the setup pose does not have one pose per part");
    data->setup_.resize(parts);
    for (SkeletonData::Pose& p : data->setup_)
        if (!readPose(in, regionCount, p)) return fail("a pose names a region out of range");

    // Every clip lists a key count per part.
    const uint32_t clips = in.count(4 + 1 + 4 + size_t(parts) * 4);
    // The least size of a clip grows with the parts: 49 bytes when there are 10.
    data->clips_.reserve(clips);
    std::unordered_set<std::string_view> clipNames;
    for (uint32_t c = 0; c < clips; ++c) {
        SkeletonData::Clip clip;
        const std::string_view name = in.text();
        clip.name = name;
        clip.duration = in.f32();
        if (!in.ok() || clip.name.empty()) return fail("a clip without a name");
        // The negation refuses NaN as well as zero and below.
        if (!(clip.duration > 0)) return fail("a clip whose duration is not positive");
        clip.parts.resize(parts);
        for (std::vector<SkeletonData::Key>& keys : clip.parts) {
            const uint32_t n = in.count(kKeyBytes);
            keys.resize(n);
            for (uint32_t k = 0; k < n; ++k) {
                SkeletonData::Key& key = keys[k];
                key.time = in.f32();
                if (!readPose(in, regionCount, key.pose)) return fail("a pose names a region out of range");
                key.setsRegion = in.u8() != 0;
                // Equal times pass and a step back fails: 0, 0.5, 0.5 loads, while 0, 0.5, 0.25
                // does not.
                if (k > 0 && key.time < keys[k - 1].time) return fail("keys out of time order");
            }
            // Zeros from a failed read can pass the tests above, and a refused key count leaves an
            // empty list, so the state is asked after each part.
            if (!in.ok()) return fail("cut short");
        }
        // Asked after the whole clip was read, so that skipping a repeat leaves the reader at the
        // start of the next clip.
        if (!clipNames.insert(name).second) {
            ENG_LOGW("skeleton %s: clip %s given twice; the first is kept", path.c_str(), clip.name.c_str());
            continue;
        }
        data->clips_.push_back(std::move(clip));
    }
    // A refused count of regions, parts or clips gives zero and skips its loop; it is caught here
    // at the latest.
    if (!in.ok()) return fail("cut short");
    if (!in.atEnd()) return fail("bytes after its end");
    return data;
}

}  // namespace eng
