/*
 * Parses plist sprite sheets into frames kept in one name map shared by all sheets. addSheet reads
 * the file and passes its text to addSheetFromText, which gathers the readable frames and
 * registers them through addFrame. The first frame under a name wins, and sheets_ lists for each
 * path only the names that sheet registered itself, so removeSheet leaves other sheets' frames in
 * place.
 */
#include "scene/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#include "base/FileSystem.h"
#include "base/Log.h"

namespace eng {
namespace {

// The value element that follows a <key> element in a plist dict.
pugi::xml_node valueAfter(pugi::xml_node key) {
    // Text and other nodes that are not elements are passed over; a key with nothing after it
    // gives a null node.
    pugi::xml_node v = key.next_sibling();
    while (v && v.type() != pugi::node_element) v = v.next_sibling();
    return v;
}

// Takes the first key whose text equals the name. Null pugixml nodes answer with null nodes and
// empty text, so lookups can be chained without a check at each level.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.text().get(), name) == 0) return valueAfter(k);
    return pugi::xml_node();
}

// Reads the sheet's brace texts ("{{x,y},{w,h}}", "{w,h}") the way a
// scanf format with a space before every part would, without scanf's cost
// (a sheet holds a few of them per frame and a boot reads hundreds).
class BraceText {
public:
    // Keeps pointers into s, so the text must outlive the reader.
    explicit BraceText(const char* s) : p_(s), end_(s + std::strlen(s)) {}
    // The character c, after any white space.
    bool mark(char c) {
        space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // A number, after any white space (a leading '+' allowed, as scanf does).
    bool number(float& v) {
        space();
        // std::from_chars rejects a leading '+', so it is stepped over here, except before '-':
        // "+-5" has to fail, not read as -5.
        if (p_ != end_ && *p_ == '+' && p_ + 1 != end_ && p_[1] != '-') ++p_;
        const std::from_chars_result r = std::from_chars(p_, end_, v);
        if (r.ec != std::errc()) return false;
        p_ = r.ptr;
        return true;
    }
    // Whether only white space is left.
    bool ended() {
        space();
        return p_ == end_;
    }

private:
    // The cast is needed because std::isspace is undefined for the negative values a plain char
    // may hold.
    void space() {
        while (p_ != end_ && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
    }
    const char* p_;
    const char* end_;
};

// Writes out only on success: "{{2,4},{30,20}}" gives x 2, y 4, w 30, h 20, while a missing brace
// or trailing text fails.
bool parseRect(const char* s, Rect& out) {
    float x, y, w, h;
    BraceText t(s);
    if (!(t.mark('{') && t.mark('{') && t.number(x) && t.mark(',') && t.number(y) && t.mark('}') && t.mark(',') &&
          t.mark('{') && t.number(w) && t.mark(',') && t.number(h) && t.mark('}') && t.mark('}') && t.ended()))
        return false;
    if (w < 0 || h < 0) return false;
    out = Rect(x, y, w, h);
    return true;
}

bool parseSize(const char* s, Size& out) {
    float w, h;
    BraceText t(s);
    if (!(t.mark('{') && t.number(w) && t.mark(',') && t.number(h) && t.mark('}') && t.ended())) return false;
    out = Size(w, h);
    return true;
}

}  // namespace

bool SpriteFrameCache::addSheet(const std::string& plistPath) {
    if (sheets_.count(plistPath)) return true;
    if (!files_) {
        ENG_LOGE("sprite sheet %s: no file system", plistPath.c_str());
        return false;
    }
    std::optional<std::string> text = files_->readAsset(plistPath);
    if (!text) {
        ENG_LOGE("sprite sheet %s: file not found", plistPath.c_str());
        return false;
    }
    return addSheetFromText(plistPath, *text);
}

bool SpriteFrameCache::addSheetFromText(const std::string& plistPath, const std::string& text,
                                        const std::string& picture) {
    if (sheets_.count(plistPath)) return true;
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
    if (!res) {
        ENG_LOGE("sprite sheet %s: not XML (%s)", plistPath.c_str(), res.description());
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    pugi::xml_node meta = dictValue(root, "metadata");
    // Points into doc or at an empty string, never null, so it can be tested by its first
    // character.
    const char* texName = dictValue(meta, "textureFileName").text().get();
    if (!frames || std::strcmp(frames.name(), "dict") != 0 || !*texName) {
        ENG_LOGE("sprite sheet %s: no frames or no texture file name", plistPath.c_str());
        return false;
    }
    Size texSize;
    // A size that cannot be read costs only a warning; texSize keeps its default and the frames
    // still load.
    if (pugi::xml_node sz = dictValue(meta, "size"); sz && !parseSize(sz.text().get(), texSize))
        ENG_LOGW("sprite sheet %s: unreadable texture size", plistPath.c_str());
    // A picture passed in replaces the sheet's own texture name. Otherwise that name is taken
    // relative to the sheet's folder: "ui/menu.plist" with "menu.png" gives "ui/menu.png".
    std::string texture = picture;
    if (texture.empty()) {
        if (size_t slash = plistPath.rfind('/'); slash != std::string::npos) texture = plistPath.substr(0, slash + 1);
        texture += texName;
    }

    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> parsed;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node body = valueAfter(k);
        Rect r;
        if (!body || std::strcmp(body.name(), "dict") != 0 || !parseRect(dictValue(body, "frame").text().get(), r)) {
            ENG_LOGE("sprite sheet %s: frame %s has no readable rectangle; skipped", plistPath.c_str(), name.c_str());
            continue;
        }
        parsed.emplace_back(std::move(name), SpriteFrame::create(texture, r, texSize));
    }
    // Creates the entry even if no frame gets registered, so the sheet counts as loaded and adding
    // it again returns true at once.
    std::vector<std::string>& registered = sheets_[plistPath];
    for (auto& [name, frame] : parsed)
        if (addFrame(name, frame)) registered.push_back(name);
    return true;
}

bool SpriteFrameCache::addFrame(const std::string& name, const RefPtr<SpriteFrame>& frame) {
    if (!frame) return false;
    auto [it, inserted] = frames_.emplace(name, frame);
    if (!inserted) {
        ENG_LOGW("sprite frame %s is already registered; the first one stays", name.c_str());
        return false;
    }
    // Forgets an earlier miss, so the name is logged again if this frame is later removed and then
    // asked for.
    missingLogged_.erase(name);
    return true;
}

void SpriteFrameCache::removeSheet(const std::string& plistPath) {
    auto it = sheets_.find(plistPath);
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    // Erased last, because the loop above reads the name list stored in this entry.
    sheets_.erase(it);
}

RefPtr<SpriteFrame> SpriteFrameCache::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? RefPtr<SpriteFrame>() : it->second;
}

bool SpriteFrameCache::noteMissing(const std::string& name) {
    // insert reports whether the name was new, which makes the set both the record and the test.
    if (!missingLogged_.insert(name).second) return false;
    ENG_LOGW("sprite frame %s not found", name.c_str());
    return true;
}

std::vector<std::string> SpriteFrameCache::names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : frames_) out.push_back(name);
    return out;
}

void SpriteFrameCache::clear() {
    frames_.clear();
    sheets_.clear();
    // Misses are forgotten too, so a name asked for after a clear is logged anew.
    missingLogged_.clear();
}

}  // namespace eng
