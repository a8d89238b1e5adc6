#pragma once
// Bitmap fonts by asset path, read once through the FileSystem and shared
// by every label that names them. Owned by the application (or a test) for
// the whole run; it keeps a reference to the FileSystem, which must outlive
// it. A font that fails to load is remembered as missing, so a screen full of
// labels naming it logs one line, not one per label; clear() forgets that.

#include <memory>
#include <string>
#include <unordered_map>

#include "base/FileSystem.h"
#include "text/BitmapFont.h"

namespace eng {

class FontCache {
public:
    // A cache reading fonts through the file system.
    explicit FontCache(const FileSystem& files);

    // The font at the asset path, loaded on first use; null (with one log
    // line per path) when the file is absent or not a BMFont text file.
    std::shared_ptr<const BitmapFont> font(const std::string& assetPath);
    // Drops every cached font and every remembered failure; labels keep the
    // fonts they already hold.
    void clear();

private:
    const FileSystem& files_;
    std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
};

}  // namespace eng
