/*
 * Loads armatures from files or texts and keeps two maps: data by armature name, and armature name
 * by description path. addArmatureFileInfo reads both texts and hands them to addFromText, which
 * cuts the frames, parses the description and fills both maps together. Removal goes from path to
 * name to data, so the two maps must change in step.
 */
#include "anim/ArmatureStore.h"

#include "base/FileSystem.h"
#include "base/Log.h"

namespace eng {

bool ArmatureStore::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                        const std::string& jsonPath) {
    if (nameOfDescription_.count(jsonPath)) return true;
    if (!files_) {
        ENG_LOGE("armature %s: no file system to read it through", jsonPath.c_str());
        return false;
    }
    auto plist = files_->readAsset(plistPath);
    if (!plist) {
        ENG_LOGE("armature sheet %s: file missing or unreadable", plistPath.c_str());
        return false;
    }
    auto json = files_->readAsset(jsonPath);
    if (!json) {
        ENG_LOGE("armature %s: file missing or unreadable", jsonPath.c_str());
        return false;
    }
    return addFromText(imagePath, plistPath, *plist, jsonPath, *json);
}

bool ArmatureStore::addFromText(const std::string& imagePath, const std::string& plistPath,
                                const std::string& plistText, const std::string& jsonPath,
                                const std::string& jsonText) {
    // Repeated here because this method can be called directly, without the check made before the
    // files are read.
    if (nameOfDescription_.count(jsonPath)) return true;
    // The caller names the picture; the frames are cut from it.
    SpriteFrameCache frames;
    if (!frames.addSheetFromText(plistPath, plistText, imagePath)) {
        ENG_LOGE("armature %s: sheet %s cannot be read", jsonPath.c_str(), plistPath.c_str());
        return false;
    }
    auto data = ArmatureData::parse(jsonText, jsonPath, frames);
    if (!data) return false;
    // The path is not recorded on this way out, so removing it later leaves the first armature
    // alone.
    if (byName_.count(data->name())) {
        ENG_LOGW("armature %s: the name %s is already loaded; the first stays", jsonPath.c_str(), data->name().c_str());
        return false;
    }
    byName_[data->name()] = data;
    nameOfDescription_[jsonPath] = data->name();
    return true;
}

void ArmatureStore::removeArmatureFileInfo(const std::string& jsonPath) {
    auto it = nameOfDescription_.find(jsonPath);
    if (it == nameOfDescription_.end()) return;
    // The name lives in the entry the iterator points to, so it is used before that entry is
    // erased.
    byName_.erase(it->second);
    nameOfDescription_.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureStore::armature(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void ArmatureStore::clear() {
    byName_.clear();
    nameOfDescription_.clear();
}

}  // namespace eng
