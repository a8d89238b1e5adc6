/*
 * Holds two paths until data() is first asked, then loads through them once and keeps the answer.
 */
#include "anim/LazySkeleton.h"

namespace eng {

LazySkeleton::LazySkeleton(const FileSystem& files, std::string atlasPath, std::string descriptionPath)
    : files_(&files), atlasPath_(std::move(atlasPath)), descriptionPath_(std::move(descriptionPath)), read_(false) {}

std::shared_ptr<const SkeletonData> LazySkeleton::data() const {
    if (!read_) {
        // Set whatever the load gives, so a null is kept and not retried.
        read_ = true;
        data_ = SkeletonData::load(*files_, atlasPath_, descriptionPath_);
    }
    return data_;
}

}  // namespace eng
