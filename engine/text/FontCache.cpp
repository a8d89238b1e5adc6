/*
 * Looks a font up by its path string and, on the first request, reads, parses and stores it.
 */
#include "text/FontCache.h"

#include "base/Log.h"

namespace eng {

FontCache::FontCache(const FileSystem& files) : files_(files) {}

std::shared_ptr<const BitmapFont> FontCache::font(const std::string& assetPath) {
    auto it = fonts_.find(assetPath);
    if (it != fonts_.end()) return it->second;

    std::shared_ptr<const BitmapFont> loaded;
    if (auto bytes = files_.readAsset(assetPath)) {
        if (auto parsed = BitmapFont::parse(*bytes, assetPath))
            loaded = std::make_shared<const BitmapFont>(std::move(*parsed));
    } else {
        ENG_LOGE("font %s: file missing or unreadable", assetPath.c_str());
    }
    // A failure is stored as null so it is reported once.
    fonts_.emplace(assetPath, loaded);
    return loaded;
}

// The next font() call for a path reads its file again and gives a new object, even while a label
// holds the old one.
void FontCache::clear() { fonts_.clear(); }

}  // namespace eng
