#pragma once
// The armature animations the game has loaded, by name. Each is added from
// three files (sheet picture, its property list, the description) and
// removed by its description alone. The sheet's frames stay in the store
// (the global sprite-frame cache never sees them). Removing a description
// forgets its armature for new creations; armatures already playing keep
// their data and pictures. Owned by the director for the whole run.

#include <map>
#include <memory>
#include <string>

#include "anim/ArmatureData.h"

namespace eng {

class FileSystem;

class ArmatureStore {
public:
    // A store reading files through the file system (may be null: nothing loads).
    explicit ArmatureStore(const FileSystem* files = nullptr) : files_(files) {}

    // Loads an armature; false (logged, nothing added) when a file is missing
    // or malformed. The same description twice does nothing; a name already
    // added by another description keeps its first data.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath, const std::string& jsonPath);
    // Adds from texts as if read from the paths (tools and tests).
    bool addFromText(const std::string& imagePath, const std::string& plistPath, const std::string& plistText,
                     const std::string& jsonPath, const std::string& jsonText);
    // Forgets the armature its description added (unknown: nothing).
    void removeArmatureFileInfo(const std::string& jsonPath);
    // The data of a name, or null.
    std::shared_ptr<const ArmatureData> armature(const std::string& name) const;
    // Drops everything.
    void clear();

private:
    const FileSystem* files_;
    std::map<std::string, std::shared_ptr<const ArmatureData>> byName_;
    std::map<std::string, std::string> nameOfDescription_;
};

}  // namespace eng
