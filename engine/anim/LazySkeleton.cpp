#include "anim/LazySkeleton.h"

namespace eng {

LazySkeleton::LazySkeleton(const FileSystem& files, std::string atlasPath, std::string jsonPath)
    : files_(&files), atlasPath_(std::move(atlasPath)), jsonPath_(std::move(jsonPath)), read_(false) {}

std::shared_ptr<const SkeletonData> LazySkeleton::data() const {
    if (!read_) {
        read_ = true;
        data_ = SkeletonData::load(*files_, atlasPath_, jsonPath_);
    }
    return data_;
}

}  // namespace eng
