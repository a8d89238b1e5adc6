/*
 * Writes an armature as a picture sheet with its list, and a JSON file that describes the
 * movements played from it. Sheet and JSON both take their names from frameName, which keeps them
 * in step. Nothing is saved until every movement has passed its checks.
 */
#include "Armature.h"

#include <cstdio>

#include "SheetWriter.h"
#include "Skeleton.h"
#include "base/Log.h"

namespace animgen {

// Numbers run on across movements: after a first movement of 4 frames, frame 2 of the second is
// "_06.png".
std::string Armature::frameName(size_t movement, size_t frame) const {
    size_t index = frame;
    for (size_t m = 0; m < movement && m < movements_.size(); ++m) index += movements_[m].frames.size();
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%02zu.png", index);
    return name_ + buf;
}

bool Armature::write(const std::string& dir, const std::string& picture, const std::string& list) const {
    SheetWriter sheet;
    std::string json = "{\n  \"armature\": \"" + name_ + "\",\n  \"version\": 1,\n  \"plist\": \"" + list +
                       "\",\n  \"width\": " + std::to_string(width_) + ",\n  \"height\": " + std::to_string(height_) +
                       ",\n  \"movements\": [\n";
    for (size_t m = 0; m < movements_.size(); ++m) {
        const Movement& mv = movements_[m];
        if (mv.frames.empty()) {
            ENG_LOGE("animgen: %s: movement %s has no frames", name_.c_str(), mv.name.c_str());
            return false;
        }
        // The duration is for the whole movement: 8 frames of 0.1 give 0.8.
        json += std::string(m ? ",\n" : "") + "    {\n      \"name\": \"" + mv.name + "\",\n      \"loop\": " +
                (mv.loop ? "true" : "false") + ",\n      \"duration\": " +
                num(mv.frameDuration * static_cast<float>(mv.frames.size())) + ",\n      \"frames\": [\n";
        for (size_t f = 0; f < mv.frames.size(); ++f) {
            // The JSON holds one width and height for the whole armature, so no frame may differ.
            if (mv.frames[f].w() != width_ || mv.frames[f].h() != height_) {
                ENG_LOGE("animgen: %s: a frame is not the content box's size", name_.c_str());
                return false;
            }
            sheet.add(frameName(m, f), mv.frames[f]);
            json += std::string(f ? ",\n" : "") + "        {\"frame\": \"" + frameName(m, f) +
                    "\", \"duration\": " + num(mv.frameDuration) + "}";
        }
        json += "\n      ]\n    }";
    }
    json += "\n  ]\n}\n";
    // The JSON is saved only once the sheet it names has been written.
    return sheet.write(dir, picture, list) && saveText(dir + "/" + name_ + ".ExportJson", json);
}

}  // namespace animgen
