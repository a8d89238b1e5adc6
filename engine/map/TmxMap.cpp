/*
 * Turns TMX text into a map in one pass: root checks first, then tilesets, then layers. A failed
 * root check returns a fresh empty map, so a half-filled one never leaves the parser. Below the
 * root, a bad tileset or layer is skipped and the loop goes on. The helpers at the top do the
 * strict number and CSV reading that decides which of these happens.
 */
#include "map/TmxMap.h"

#include <charconv>
#include <pugixml.hpp>

#include "base/Log.h"

namespace eng {
namespace {

// Strict integer attribute: absent, empty or malformed gives false.
bool intAttribute(const pugi::xml_node& node, const char* name, long long& out) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return false;
    std::string_view text = attr.value();
    if (text.empty()) return false;
    // The whole text must be the number: "12" passes, while "12px" stops at the p and " 12" fails
    // at the space. The output may already be written when this returns false, so callers use it
    // only on success.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A positive size attribute no larger than the limit.
bool sizeAttribute(const pugi::xml_node& node, const char* name, int& out, long long limit) {
    // Parsed into a local, so a missing or bad attribute leaves the caller's value as it was.
    // Optional sizes rely on this to keep their defaults.
    long long v = 0;
    if (!intAttribute(node, name, v) || v <= 0 || v > limit) return false;
    out = static_cast<int>(v);
    return true;
}

// Map and layer sizes in tiles, tile sizes in pixels: generous bounds that
// only keep a damaged file from asking for absurd amounts of memory.
constexpr long long kMaxTiles = 65536;
constexpr long long kMaxTilePixels = 65536;

bool isCsvSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Parses comma-separated GIDs; false on any token that is not an unsigned
// 32-bit number, or when there are more than `limit`.
bool parseCsv(std::string_view text, std::vector<uint32_t>& out, size_t limit) {
    // Reads one number per turn. "1, 2,\n" gives 1, then 2, and ends after the second comma.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isCsvSpace(text[i])) ++i;
    // Blank text succeeds with no values; the caller's cell count then rejects it, since a layer
    // has at least one cell.
    if (i == n) return true;
    for (;;) {
        while (i < n && isCsvSpace(text[i])) ++i;
        size_t start = i;
        while (i < n && text[i] != ',' && !isCsvSpace(text[i])) ++i;
        uint32_t value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + i, value);
        // An empty token, as between the commas of "1,,2", has start equal to i. A minus sign,
        // trailing letters or 4294967296 fail in the conversion; 4294967295 is the largest value
        // taken.
        if (start == i || ec != std::errc() || ptr != text.data() + i) return false;
        // Checked before the push, so the list never holds more values than the layer has cells,
        // however long the text is.
        if (out.size() >= limit) return false;
        out.push_back(value);
        while (i < n && isCsvSpace(text[i])) ++i;
        if (i == n) return true;
        // Two numbers parted only by white space, as in "1 2", are malformed.
        if (text[i] != ',') return false;
        ++i;
        // A stray comma after the last value is tolerated.
        while (i < n && isCsvSpace(text[i])) ++i;
        if (i == n) return true;
    }
}

// Keeps the closing slash so that a file name can be appended directly: "maps/town.tmx" gives
// "maps/", and "town.tmx" gives an empty folder.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

TmxMap TmxMap::load(const FileSystem& files, const std::string& assetPath) {
    auto bytes = files.readAsset(assetPath);
    if (!bytes) {
        ENG_LOGE("map %s: file missing or unreadable", assetPath.c_str());
        return TmxMap();
    }
    return parse(*bytes, assetPath);
}

TmxMap TmxMap::parse(std::string_view xml, const std::string& sourcePath) {
    const char* src = sourcePath.c_str();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        ENG_LOGE("map %s: not XML (%s at byte %lld)", src, parsed.description(),
                 static_cast<long long>(parsed.offset));
        return TmxMap();
    }
    pugi::xml_node root = doc.child("map");
    if (!root) {
        ENG_LOGE("map %s: no <map> element", src);
        return TmxMap();
    }
    // An absent attribute reads as an empty string in pugixml, so a map that names no orientation
    // is refused too.
    if (std::string_view(root.attribute("orientation").value()) != "orthogonal") {
        ENG_LOGE("map %s: orientation \"%s\" is not orthogonal", src, root.attribute("orientation").value());
        return TmxMap();
    }
    // A missing attribute counts as 0, a finite map.
    if (root.attribute("infinite").as_int(0) != 0) {
        ENG_LOGE("map %s: infinite maps are not supported", src);
        return TmxMap();
    }
    TmxMap map;
    if (!sizeAttribute(root, "width", map.width_, kMaxTiles) || !sizeAttribute(root, "height", map.height_, kMaxTiles) ||
        !sizeAttribute(root, "tilewidth", map.tileWidth_, kMaxTilePixels) ||
        !sizeAttribute(root, "tileheight", map.tileHeight_, kMaxTilePixels)) {
        ENG_LOGE("map %s: bad map or tile size", src);
        return TmxMap();
    }
    const std::string folder = folderOf(sourcePath);

    for (pugi::xml_node ts : root.children("tileset")) {
        TmxTileset tileset;
        long long firstGid = 0;
        // Cell ids are masked to 29 bits when read, so a first id above 536870911 could never
        // match a cell.
        if (!intAttribute(ts, "firstgid", firstGid) || firstGid < 1 || firstGid > TmxLayer::kGidMask) {
            ENG_LOGW("map %s: tileset \"%s\" without a valid firstgid skipped", src, ts.attribute("name").value());
            continue;
        }
        tileset.firstGid = static_cast<uint32_t>(firstGid);
        tileset.name = ts.attribute("name").value();
        if (ts.attribute("source")) {
            // An external tileset (.tsx); only its first id matters here.
            ENG_LOGI("map %s: external tileset %s not read", src, ts.attribute("source").value());
        }
        // The results are ignored on purpose: a tileset without usable tile sizes is still kept,
        // with 0 in those fields.
        sizeAttribute(ts, "tilewidth", tileset.tileWidth, kMaxTilePixels);
        sizeAttribute(ts, "tileheight", tileset.tileHeight, kMaxTilePixels);
        if (pugi::xml_node image = ts.child("image")) {
            std::string file = image.attribute("source").value();
            // The two parts are simply joined, so a "../" in the source stays in the stored path.
            if (!file.empty()) tileset.image = folder + file;
            sizeAttribute(image, "width", tileset.imageWidth, kMaxTilePixels * kMaxTiles);
            sizeAttribute(image, "height", tileset.imageHeight, kMaxTilePixels * kMaxTiles);
        }
        map.tilesets_.push_back(std::move(tileset));
    }

    for (pugi::xml_node layer : root.children("layer")) {
        std::string name = layer.attribute("name").value();
        // A layer without its own size takes the map's; one that states a size may differ from the
        // map.
        int w = map.width_, h = map.height_;
        if ((layer.attribute("width") && !sizeAttribute(layer, "width", w, kMaxTiles)) ||
            (layer.attribute("height") && !sizeAttribute(layer, "height", h, kMaxTiles))) {
            ENG_LOGW("map %s: layer \"%s\" has a bad size, skipped", src, name.c_str());
            continue;
        }
        pugi::xml_node data = layer.child("data");
        std::string_view encoding = data.attribute("encoding").value();
        if (!data || encoding != "csv") {
            ENG_LOGW("map %s: layer \"%s\" is not CSV data (encoding \"%s\"), skipped", src, name.c_str(),
                     std::string(encoding).c_str());
            continue;
        }
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        std::vector<uint32_t> gids;
        if (!parseCsv(data.text().get(), gids, cells)) {
            ENG_LOGW("map %s: layer \"%s\" has malformed CSV data, skipped", src, name.c_str());
            continue;
        }
        // Only too few values get here, since parseCsv already fails on too many. A 3 by 2 layer
        // needs six: five are caught here, seven there. The exact count matters because a cell is
        // found as row times width plus column, and a short list would leave its last cells
        // without data.
        if (gids.size() != cells) {
            ENG_LOGW("map %s: layer \"%s\" holds %zu tiles, %zu expected, skipped", src, name.c_str(), gids.size(),
                     cells);
            continue;
        }
        // The ids are stored with their flip bits; TmxLayer::gid masks them on each read.
        map.layers_.emplace_back(std::move(name), w, h, std::move(gids));
    }
    // Set even when every tileset and layer was skipped, so a loaded map may hold no layers.
    map.loaded_ = true;
    return map;
}

// Each factor becomes a float before multiplying: 65536 tiles of 65536 pixels would overflow an
// int.
Size TmxMap::contentSize() const {
    return Size(static_cast<float>(width_) * static_cast<float>(tileWidth_),
                static_cast<float>(height_) * static_cast<float>(tileHeight_));
}

// The pointer refers into this map's own list, so it must not outlive the map or an assignment to
// it.
const TmxLayer* TmxMap::layer(const std::string& name) const {
    for (const TmxLayer& l : layers_)
        if (l.name() == name) return &l;
    return nullptr;
}

}  // namespace eng
