#pragma once
// The named pictures of every loaded sprite sheet. A sheet is our XML
// property list (frames with "{{x,y},{w,h}}" rectangles, the texture file
// relative to the sheet's folder, the texture size), read through the file
// system by its asset-relative path; no image is decoded. Adding a sheet
// registers its names (a name already known keeps its first picture, with
// a log line; the same sheet twice does nothing); removing a sheet drops
// only the names it registered. Owned by the director, cleared at shutdown.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene/SpriteFrame.h"

namespace eng {

class FileSystem;

class SpriteFrameCache {
public:
    // A cache reading sheets through the file system (may be null: nothing loads).
    explicit SpriteFrameCache(const FileSystem* files = nullptr) : files_(files) {}
    // Sets the file system sheets are read through.
    void setFileSystem(const FileSystem* files) { files_ = files; }
    // Loads a sheet by asset-relative path; false (logged, nothing
    // registered) when it is missing or malformed.
    bool addSheet(const std::string& plistPath);
    // Registers sheet text as if read from the path (tools and tests). The
    // frames are cut from the picture when one is named (an asset path),
    // else from the sheet's own texture file in its folder.
    bool addSheetFromText(const std::string& plistPath, const std::string& text,
                          const std::string& picture = std::string());
    // Removes the names a sheet registered.
    void removeSheet(const std::string& plistPath);
    // Whether a sheet is loaded.
    bool hasSheet(const std::string& plistPath) const { return sheets_.count(plistPath) != 0; }
    // The frame of a name, or empty.
    RefPtr<SpriteFrame> frame(const std::string& name) const;
    // Registers one frame under a name (first one stays).
    bool addFrame(const std::string& name, const RefPtr<SpriteFrame>& frame);
    // Logs a missing name once; true the first time.
    bool noteMissing(const std::string& name);
    // Every registered name, sorted.
    std::vector<std::string> names() const;
    // Drops every sheet and name.
    void clear();

private:
    const FileSystem* files_;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
    std::set<std::string> missingLogged_;
};

}  // namespace eng
